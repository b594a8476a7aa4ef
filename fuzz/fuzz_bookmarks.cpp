// Saved exports and the bookmarks file on any bytes. The reader never crashes and refuses with a text that
// names a place; what it accepts writes back (to_json) to bytes it reads as the same model; and the bookmarks
// file of an accepted export has one element per line (no line end that any importer knows inside one),
// balanced lists, and one link per tab.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/import/export_reader.h"
#include "core/import/to_bookmarks.h"
#include "core/import/to_json.h"

namespace {

using namespace tavolin::import;

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_bookmarks: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::size_t tabs_in(const std::vector<file::Item>& items) {
  std::size_t tabs = 0;
  for (const file::Item& item : items) {
    if (const auto* folder = std::get_if<file::Folder>(&item.kind)) {
      tabs += tabs_in(folder->items);
    } else {
      ++tabs;
    }
  }
  return tabs;
}

void check_lines(std::string_view html, std::size_t tabs) {
  const std::size_t root = html.find("<H1>Bookmarks</H1>\n<DL><p>\n");
  if (root == std::string_view::npos) fail("no root list");
  std::string_view rest = html.substr(root + 27);
  std::size_t depth = 1;
  std::size_t links = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) fail("no final line feed");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // Chromium's importer also ends lines at U+2028 and U+2029, and Unicode counts NEL (U+0085) as one too.
    for (const std::string_view end_of_line : {"\xe2\x80\xa8", "\xe2\x80\xa9", "\xc2\x85"}) {
      if (line.find(end_of_line) != std::string_view::npos) fail("a line end inside a line", line);
    }
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) fail("a blank line");
    line.remove_prefix(indent);
    if (line == "</DL><p>") {
      if (depth == 0) fail("a list closed twice");
      --depth;
      if (indent != 4 * depth) fail("misplaced close");
      continue;
    }
    if (indent != 4 * depth) fail("misplaced element", line);
    if (line == "<DL><p>") {
      ++depth;
    } else if (line.starts_with("<DT><A HREF=\"") && line.ends_with("</A>")) {
      ++links;
    } else if (!(line.starts_with("<DT><H3>") && line.ends_with("</H3>"))) {
      fail("not an element of its own", line);
    }
  }
  if (depth != 0) fail("unbalanced lists");
  if (links != tabs) fail("a tab is missing or repeated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = file::read_export(bytes);
  if (!read) {
    const std::string& text = read.error().text;
    if (text.find(" (line ") == std::string::npos || !text.ends_with(")"))
      fail("a refusal without a place", text);
    return 0;
  }
  const file::SidebarFile& model = read.value();
  const auto again = file::read_export(file::to_json(model));
  if (!again || !(again.value() == model)) fail("the written export reads back differently");

  std::size_t tabs = 0;
  for (const file::Space& space : model.spaces) tabs += tabs_in(space.pinned);
  for (const file::FavoriteGroup& group : model.favorites) tabs += tabs_in(group.items);
  check_lines(bookmarks::to_bookmarks(model), tabs);
  return 0;
}
