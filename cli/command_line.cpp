#include "cli/command_line.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <memory>

#include "core/support/wide_text.h"
#endif

namespace tavolin_cli {

std::vector<std::string> command_line(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(
      ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
  if (wide != nullptr) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(tavolin::utf8_from_wide(wide.get()[i]));
    return arguments;
  }
#endif
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tavolin_cli
