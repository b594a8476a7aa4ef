// bench-simdjson-walk FOLDER: the yardstick for a whole read of Arc's sidebar. Loads
// FOLDER/StorableSidebar.json with simdjson's DOM parser and visits what the import needs of every item of
// the sidebar container (its id, title, children and the tab's address), with no conversion and no output
// file. The time of this process is what `tavolin-core read-arc-folder` is compared against.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace {

struct Tally {
  std::size_t items = 0;
  std::size_t titles = 0;
  std::size_t children = 0;
  std::size_t addresses = 0;
  std::size_t text_bytes = 0;  // keeps every visited string in use
};

void visit(simdjson::dom::object item, Tally& tally) {
  std::string_view text;
  if (item["id"].get_string().get(text) != simdjson::SUCCESS) return;
  ++tally.items;
  tally.text_bytes += text.size();
  if (item["title"].get_string().get(text) == simdjson::SUCCESS) {
    ++tally.titles;
    tally.text_bytes += text.size();
  }
  simdjson::dom::array children;
  if (item["childrenIds"].get_array().get(children) == simdjson::SUCCESS) {
    for (simdjson::dom::element child : children) {
      if (child.get_string().get(text) != simdjson::SUCCESS) continue;
      ++tally.children;
      tally.text_bytes += text.size();
    }
  }
  if (item["data"]["tab"]["savedURL"].get_string().get(text) == simdjson::SUCCESS) {
    ++tally.addresses;
    tally.text_bytes += text.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> args(argv, static_cast<std::size_t>(argc));
  if (args.size() != 2) {
    std::cerr << "usage: bench-simdjson-walk FOLDER\n";
    return 2;
  }
  std::string path = args[1];
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path += "StorableSidebar.json";

  simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (const auto error = parser.load(path).get(document); error != simdjson::SUCCESS) {
    std::cerr << "bench-simdjson-walk: " << path << ": " << simdjson::error_message(error) << "\n";
    return 1;
  }
  simdjson::dom::array containers;
  if (document["sidebar"]["containers"].get_array().get(containers) != simdjson::SUCCESS) {
    std::cerr << "bench-simdjson-walk: no sidebar containers\n";
    return 1;
  }
  Tally tally;
  for (simdjson::dom::element element : containers) {
    simdjson::dom::object container;
    if (element.get_object().get(container) != simdjson::SUCCESS) continue;
    simdjson::dom::array items;
    if (container["spaces"].error() != simdjson::SUCCESS) continue;
    if (container["items"].get_array().get(items) != simdjson::SUCCESS) continue;
    for (simdjson::dom::element entry : items) {
      simdjson::dom::object item;
      if (entry.get_object().get(item) == simdjson::SUCCESS) visit(item, tally);
    }
    break;
  }
  std::cerr << "items " << tally.items << ", titles " << tally.titles << ", children " << tally.children
            << ", addresses " << tally.addresses << ", text bytes " << tally.text_bytes << "\n";
  return 0;
}
