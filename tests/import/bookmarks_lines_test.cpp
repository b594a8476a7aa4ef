// The bookmarks file's preview lines: they are the file's own folders and tabs, in its order and at its
// depths, named as the file names them. Each hand-made row shows one naming rule and is checked against both
// the lines and the file read back; the real Arc files' lines are checked against their files.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/import/parse.h"
#include "core/import/sidebar_file.h"
#include "core/import/to_bookmarks.h"

namespace tavolin::import::bookmarks {
namespace {

using boundary::PreviewLine;
using file::FavoriteGroup;
using file::Item;
using file::SidebarFile;
using file::Space;
namespace line = boundary::preview_item;

Item tab(std::string title, std::string url) {
  return Item{file::Tab{.title = std::move(title), .url = std::move(url)}};
}
// A missing title and an empty one are distinct inputs here. The rows below pass both, and expect
// "Untitled folder" for each.
Item folder(std::optional<std::string> title, std::vector<Item> items) {
  return Item{file::Folder{.title = std::move(title), .items = std::move(items)}};
}
// Pinned items are the part that every space has. A space's unpinned tabs travel separately, in
// Row::unpinned, matched to the spaces by position.
Space space(std::optional<std::string> name, std::optional<std::string> emoji, std::uint32_t profile,
            std::vector<Item> pinned) {
  return Space{
      .name = std::move(name), .emoji = std::move(emoji), .profile = profile, .pinned = std::move(pinned)};
}

// One line as a row of text: two spaces per depth, then "folder <title>" or "tab <title> | <url>".
std::string shown(const PreviewLine& preview) {
  // The indent has to agree with the one read_back builds, as the two results are compared as
  // plain strings: depth 2 gives four spaces.
  std::string out(2 * static_cast<std::size_t>(preview.depth), ' ');
  if (const auto* f = std::get_if<line::Folder>(&preview.item)) return out + "folder " + f->title;
  if (const auto* t = std::get_if<line::Tab>(&preview.item)) return out + "tab " + t->title + " | " + t->url;
  // A row that matches no expected text, so an unforeseen kind of line fails the comparison and
  // shows up in its message.
  return out + "(a line that is neither a folder nor a tab)";
}

std::vector<std::string> shown(const std::vector<PreviewLine>& lines) {
  std::vector<std::string> rows;
  rows.reserve(lines.size());
  for (const PreviewLine& preview : lines) rows.push_back(shown(preview));
  return rows;
}

// The five character references the file writes, back to their characters; any other '&' is a fault.
std::string unescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> references[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  // One pass from left to right, and a character once written out is not looked at again. So
  // "&amp;lt;" comes back as "&lt;", not as "<", and text that was escaped twice shows up as a
  // difference.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    bool known = false;
    for (const auto& [reference, character] : references) {
      if (text.substr(i).starts_with(reference)) {
        out += character;
        i += reference.size();
        known = true;
        break;
      }
    }
    if (!known) {
      ADD_FAILURE() << "a bare '&' in " << text;
      // The '&' is kept and the scan moves on by one character, so the loop ends even on bad input
      // and the row still shows where the fault was.
      out += text[i++];
    }
  }
  return out;
}

// The file's folders and tabs as rows, read back from its bytes alone: each <H3> a folder, each <A HREF> a
// tab, at the depth of the lists around it (the root list's elements at 0), texts unescaped.
std::vector<std::string> read_back(const std::string& bytes) {
  static constexpr std::string_view heading = "<DT><H3>", heading_end = "</H3>";
  static constexpr std::string_view link = "<DT><A HREF=\"", link_end = "</A>";
  std::vector<std::string> rows;
  std::istringstream in(bytes);
  std::string text;
  std::size_t open = 0;  // lists opened and not yet closed
  while (std::getline(in, text)) {
    // On a blank line find_first_not_of gives npos, and substr would throw for a start past the
    // end. Clamped to the size, the element is simply empty. The view points into `text`, so it
    // holds until the next getline.
    const std::string_view element =
        std::string_view(text).substr(std::min(text.find_first_not_of(' '), text.size()));
    if (element == "<DL><p>") {
      ++open;
    } else if (element == "</DL><p>") {
      EXPECT_GT(open, 0u) << "a list closed that was never opened";
      --open;
    } else if (open == 0) {
      // Nothing outside the lists is checked: this also passes over whatever follows the root
      // list's end.
      continue;  // the header
    } else if (element.starts_with(heading) && element.ends_with(heading_end)) {
      // What is left between the two markers: "<DT><H3>Docs</H3>" is 17 characters, less 8 and 5
      // leaves the 4 of "Docs".
      const std::string_view name =
          element.substr(heading.size(), element.size() - heading.size() - heading_end.size());
      // Inside the root list `open` is 1, which gives depth 0 and no indent. The branch above has
      // already taken open == 0, so the subtraction cannot wrap.
      rows.push_back(std::string(2 * (open - 1), ' ') + "folder " + unescaped(name));
    } else if (element.starts_with(link) && element.ends_with(link_end)) {
      // Escaped, an address holds no '"': the first one ends it.
      const std::string_view rest =
          element.substr(link.size(), element.size() - link.size() - link_end.size());
      const std::size_t quote = rest.find("\">");
      if (quote == std::string_view::npos) {
        ADD_FAILURE() << "a link with no end to its address: " << text;
        continue;
      }
      // The file has the address before the title, while a row has the title first. The 2 skips
      // the quote and the '>' that end the address.
      rows.push_back(std::string(2 * (open - 1), ' ') + "tab " + unescaped(rest.substr(quote + 2)) + " | " +
                     unescaped(rest.substr(0, quote)));
    } else {
      // Inside a list each line must be one of the known forms. Skipping an unknown one would let
      // the file hold something the preview lacks without a test failing.
      ADD_FAILURE() << "neither a folder, a tab nor a list: " << text;
    }
  }
  EXPECT_EQ(open, 0u) << "lists left open";
  return rows;
}

// One hand-made case. `unpinned` has one section per space, in the order of the spaces, and may be
// shorter than their list; nullopt means that no sections are passed at all. `lines` is what both
// the preview and the file read back must give.
struct Row {
  const char* name;
  SidebarFile file;
  std::optional<std::vector<std::vector<Item>>> unpinned;
  std::vector<std::string> lines;

  // GoogleTest prints a failing parameter through this operator; without it the message would hold
  // a dump of the object's bytes.
  friend std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.name; }
};

class NamedAsTheFile : public ::testing::TestWithParam<Row> {};

TEST_P(NamedAsTheFile, TheseLines) {
  const Row& row = GetParam();
  const auto* unpinned = row.unpinned ? &*row.unpinned : nullptr;
  // Both results are held against the written rows and not just against each other, so a mistake
  // that the preview and the file share still fails.
  EXPECT_EQ(shown(bookmarks_lines(row.file, unpinned)), row.lines);
  EXPECT_EQ(read_back(to_bookmarks(row.file, unpinned)), row.lines);
}

// Numbers count folders among siblings. In the first row the second "Docs" becomes "Docs (2)", so
// the folder really titled "Docs (2)" becomes "Docs (2) (2)"; the tab "Docs" takes no number, and
// the nested "Docs" starts afresh. Profile folders appear where the spaces and favourites use
// several profiles, the default one first even when it is given last. In the unpinned row, A's own
// folder has taken the name, so its section is numbered, while B's empty section and C's absent
// one add no folder.
std::vector<Row> rows() {
  return {
      {"empty_export", SidebarFile("arc", {}, {}), std::nullopt, {}},
      {"sibling_folders_of_one_name_numbered_apart",
       SidebarFile("arc",
                   {space("Docs", std::nullopt, 0,
                          {folder("Docs", {}), folder("Docs", {tab("Inside", "https://in.example/")}),
                           tab("Docs", "https://docs.example/"), folder("Docs (2)", {folder("Docs", {})}),
                           folder(std::nullopt, {}), folder("", {})}),
                    space("Docs", std::nullopt, 0, {})},
                   {}),
       std::nullopt,
       {"folder Docs", "  folder Docs", "  folder Docs (2)", "    tab Inside | https://in.example/",
        "  tab Docs | https://docs.example/", "  folder Docs (2) (2)", "    folder Docs",
        "  folder Untitled folder", "  folder Untitled folder (2)", "folder Docs (2)"}},
      {"spaces_named_by_emoji_and_name_or_position",
       SidebarFile(
           "arc",
           {space("Home", "🏡", 0, {}), space(std::nullopt, std::nullopt, 0, {}),
            space(std::nullopt, "🎨", 0, {}), space("", "", 0, {}), space("Work", std::nullopt, 0, {})},
           {}),
       std::nullopt,
       {"folder 🏡 Home", "folder Space 2", "folder 🎨", "folder Space 4", "folder Work"}},
      {"one_folder_per_profile_favourites_first",
       SidebarFile("arc",
                   {space("Later", std::nullopt, 2, {tab("S", "https://s.example/")}),
                    space("Home", std::nullopt, 0, {folder("F", {tab("T", "https://t.example/")})})},
                   {FavoriteGroup{.profile = 2, .items = {tab("F2", "https://f2.example/")}},
                    FavoriteGroup{.profile = 0, .items = {}}, FavoriteGroup{.profile = 0, .items = {}}}),
       std::nullopt,
       {"folder Default profile", "  folder Favourites", "  folder Favourites (2)", "  folder Home",
        "    folder F", "      tab T | https://t.example/", "folder Profile 2", "  folder Favourites",
        "    tab F2 | https://f2.example/", "  folder Later", "    tab S | https://s.example/"}},
      {"unpinned_tabs_last_in_a_space_whose_section_holds_any",
       SidebarFile(
           "arc",
           {space("A", std::nullopt, 0, {folder("Unpinned tabs", {}), tab("Pinned", "https://p.example/")}),
            space("B", std::nullopt, 0, {}), space("C", std::nullopt, 0, {})},
           {}),
       std::vector<std::vector<Item>>{
           {tab("Loose", "https://loose.example/"), folder("Kept", {tab("Deep", "https://deep.example/")})},
           {}},
       {"folder A", "  folder Unpinned tabs", "  tab Pinned | https://p.example/",
        "  folder Unpinned tabs (2)", "    tab Loose | https://loose.example/", "    folder Kept",
        "      tab Deep | https://deep.example/", "folder B", "folder C"}},
      {"texts_cleaned_and_left_unescaped",
       SidebarFile(
           "arc",
           {space("A & B", "<b>", 0,
                  {tab("line\nfeed", "https://l.example/?a=1&b='2'"), tab("", "https://bare.example/\"x\""),
                   tab("Two\u2028lines", "https://sep.example/\u2029"), folder("tab\there", {}),
                   folder("tab here", {})})},
           {}),
       std::nullopt,
       {"folder <b> A & B", "  tab line feed | https://l.example/?a=1&b='2'",
        "  tab https://bare.example/\"x\" | https://bare.example/\"x\"",
        "  tab Two lines | https://sep.example/ ", "  folder tab here", "  folder tab here (2)"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Rows, NamedAsTheFile, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& row) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and each must be unique, so a new row's name has to keep to
                           // that.
                           return std::string(row.param.name);
                         });

std::string sidebar_bytes(const std::string& folder) {
  std::ifstream in(std::string(TAVOLIN_FIXTURES) + "/" + folder + "/StorableSidebar.json", std::ios::binary);
  // This check does not stop the caller: a file that cannot be opened is reported by folder name
  // and reads as an empty string.
  EXPECT_TRUE(in.is_open()) << folder;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts at any depth. A folder adds what it holds and nothing for itself, so an empty one adds 0.
std::size_t tabs_in(const std::vector<Item>& items) {
  std::size_t tabs = 0;
  for (const Item& item : items) {
    const auto* f = std::get_if<file::Folder>(&item.kind);
    tabs += f != nullptr ? tabs_in(f->items) : 1;
  }
  return tabs;
}

// The real Arc files, with and without their unpinned sections: the lines are the file's, and every tab the
// file holds is among them.
TEST(BookmarksLines, RealExportsAreTheirFilesLines) {
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    for (const bool with_unpinned : {false, true}) {
      SCOPED_TRACE(std::string(name) + (with_unpinned ? " with unpinned tabs" : ""));
      // The parse option and the pointer below follow the same flag, so sections are passed on
      // exactly when they were asked for.
      const auto parsed = arc::parse(sidebar_bytes(name), arc::ParseOptions{.unpinned = with_unpinned});
      ASSERT_TRUE(parsed.ok());
      const arc::Parsed& p = parsed.value();
      const auto* unpinned = with_unpinned ? &p.unpinned : nullptr;
      const std::vector<PreviewLine> lines = bookmarks_lines(p.file, unpinned);
      // No rows are written out for the real files, so this shows that preview and file agree, but
      // not that they are complete: a tab missing from both would pass. The count below closes
      // that gap.
      EXPECT_EQ(shown(lines), read_back(to_bookmarks(p.file, unpinned)));

      std::size_t tabs = 0;
      for (const PreviewLine& preview : lines) tabs += std::holds_alternative<line::Tab>(preview.item);
      std::size_t unpinned_tabs = 0;
      if (with_unpinned) {
        for (const auto& section : p.unpinned) unpinned_tabs += tabs_in(section);
      }
      // The expected number does not come from the lines: the parser supplies its own counts of
      // pinned tabs and favourites, and the unpinned ones are counted from the sections
      // themselves.
      EXPECT_EQ(tabs, p.pinned_tabs + p.favorites + unpinned_tabs);
    }
  }
}

}  // namespace
}  // namespace tavolin::import::bookmarks
