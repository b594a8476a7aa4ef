// A small program on the client, for the tests that load it against other copies of the core library:
// mismatched ones, and a fake one that misbehaves on purpose. Prints what each call gave.
//   client_probe home            arcFolderInHome()
//   client_probe read FOLDER     readArcFolder(FOLDER): the counts, or the error it threw
//   client_probe tabs            selectTabsToRest of two tabs

#include <cstring>
#include <iostream>
#include <string_view>

#include "core/client/core_client.h"

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "home") {
    std::cout << "home: " << tavolin::client::arcFolderInHome() << "\n";
    return 0;
  }
  if (command == "tabs") {
    const auto ids = tavolin::client::selectTabsToRest({{7, 100, 1}, {8, 100, 2}}, 150);
    std::cout << "tabs: " << ids.size() << "\n";
    return 0;
  }
  if (command == "read" && argc == 3) {
    try {
      const auto exported = tavolin::client::readArcFolder(argv[2]);
      std::cout << "export: spaces " << exported.spaces << ", " << exported.file.size() << " bytes\n";
    } catch (const tavolin::client::ArcSidebarError& error) {
      std::cout << "ArcSidebarError: " << error.description() << "\n";
    } catch (const tavolin::client::CoreInternalError& error) {
      std::cout << "CoreInternalError: " << error.message() << "\n";
    }
    // The process goes on after a failed read: one more call must work.
    std::cout << "then home: " << tavolin::client::arcFolderInHome() << "\n";
    return 0;
  }
  std::cerr << "usage: client_probe home | tabs | read FOLDER\n";
  return 2;
}
