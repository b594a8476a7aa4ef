// The bookmarks file for other browsers: the whole bytes of one small file, then one table row per rule with
// the lines between the root list's brackets, and the real Arc files' exports checked element by element.

#include "core/import/to_bookmarks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/import/parse.h"
#include "core/import/sidebar_file.h"

namespace tavolin::import::bookmarks {
namespace {

using file::FavoriteGroup;
using file::Item;
using file::SidebarFile;
using file::Space;

Item tab(std::string title, std::string url) {
  return Item{file::Tab{std::move(title), std::move(url)}};
}
Item folder(std::optional<std::string> title, std::vector<Item> items) {
  return Item{file::Folder{std::move(title), std::move(items)}};
}
Space space(std::optional<std::string> name, std::optional<std::string> emoji, std::uint32_t profile,
            std::vector<Item> pinned) {
  return Space{std::move(name), std::move(emoji), profile, std::move(pinned)};
}

constexpr std::string_view head = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
)";

TEST(ToBookmarks, WritesTheWholeFileAsBrowsersDo) {
  const SidebarFile file("arc",
                         {space("Personal", "🏡", 0,
                                {tab("News", "https://news.example/"),
                                 folder("Reading", {tab("Paper", "https://paper.example/a?b=1&c=2")}),
                                 folder(std::nullopt, {})})},
                         {FavoriteGroup{0, {tab("Mail", "https://mail.example/")}}});
  EXPECT_EQ(to_bookmarks(file), std::string(head) + R"(    <DT><H3>Favourites</H3>
    <DL><p>
        <DT><A HREF="https://mail.example/">Mail</A>
    </DL><p>
    <DT><H3>🏡 Personal</H3>
    <DL><p>
        <DT><A HREF="https://news.example/">News</A>
        <DT><H3>Reading</H3>
        <DL><p>
            <DT><A HREF="https://paper.example/a?b=1&amp;c=2">Paper</A>
        </DL><p>
        <DT><H3>Untitled folder</H3>
        <DL><p>
        </DL><p>
    </DL><p>
</DL><p>
)");
}

struct Rule {
  const char* name;
  SidebarFile file;
  std::string_view body;  // the lines inside the root list

  friend std::ostream& operator<<(std::ostream& os, const Rule& row) { return os << row.name; }
};

class Renders : public ::testing::TestWithParam<Rule> {};

TEST_P(Renders, TheseLines) {
  const Rule& row = GetParam();
  const std::string bytes = to_bookmarks(row.file);
  ASSERT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(bytes.substr(head.size()), std::string(row.body) + "</DL><p>\n");
}

std::vector<Rule> rules() {
  return {
      {"empty_export", SidebarFile("arc", {}, {}), ""},
      {"space_names",
       SidebarFile(
           "arc",
           {space("Work", std::nullopt, 0, {}), space(std::nullopt, "🎨", 0, {}),
            space(std::nullopt, std::nullopt, 0, {}), space("", "", 0, {}), space("Home", "🏡", 0, {})},
           {}),
       R"(    <DT><H3>Work</H3>
    <DL><p>
    </DL><p>
    <DT><H3>🎨</H3>
    <DL><p>
    </DL><p>
    <DT><H3>Space 3</H3>
    <DL><p>
    </DL><p>
    <DT><H3>Space 4</H3>
    <DL><p>
    </DL><p>
    <DT><H3>🏡 Home</H3>
    <DL><p>
    </DL><p>
)"},
      {"same_named_siblings_are_numbered_apart",
       SidebarFile(
           "arc",
           {space("Favourites", std::nullopt, 0,
                  {folder("X", {}), folder("X (2)", {}), folder("X", {tab("T", "https://t.example/")}),
                   tab("X", "https://x.example/"), folder("X", {folder("X", {})})}),
            space("Favourites", std::nullopt, 0, {})},
           {FavoriteGroup{0, {}}}),
       R"(    <DT><H3>Favourites</H3>
    <DL><p>
    </DL><p>
    <DT><H3>Favourites (2)</H3>
    <DL><p>
        <DT><H3>X</H3>
        <DL><p>
        </DL><p>
        <DT><H3>X (2)</H3>
        <DL><p>
        </DL><p>
        <DT><H3>X (3)</H3>
        <DL><p>
            <DT><A HREF="https://t.example/">T</A>
        </DL><p>
        <DT><A HREF="https://x.example/">X</A>
        <DT><H3>X (4)</H3>
        <DL><p>
            <DT><H3>X</H3>
            <DL><p>
            </DL><p>
        </DL><p>
    </DL><p>
    <DT><H3>Favourites (3)</H3>
    <DL><p>
    </DL><p>
)"},
      {"texts_escaped_and_on_one_line",
       SidebarFile("arc",
                   {space("A & B <c>", std::nullopt, 0,
                          {tab("\"Quotes\" & 'apostrophes' <script>alert(1)</script>",
                               "https://q.example/?a=1&b=\"2\"&c='3'"),
                           tab("line\nfeed\ttab\r\x1f\x7f c1:\xc2\x85 kept:\xc2\xa0é", "https://l.example/"),
                           tab("", "https://untitled.example/?x=<y>&z"), folder("", {}), folder("\n", {})})},
                   {}),
       "    <DT><H3>A &amp; B &lt;c&gt;</H3>\n"
       "    <DL><p>\n"
       "        <DT><A "
       "HREF=\"https://q.example/?a=1&amp;b=&quot;2&quot;&amp;c=&#39;3&#39;\">&quot;Quotes&quot; "
       "&amp; &#39;apostrophes&#39; &lt;script&gt;alert(1)&lt;/script&gt;</A>\n"
       "        <DT><A HREF=\"https://l.example/\">line feed tab    c1:  kept:\xc2\xa0é</A>\n"
       "        <DT><A "
       "HREF=\"https://untitled.example/?x=&lt;y&gt;&amp;z\">https://untitled.example/?x=&lt;y&gt;"
       "&amp;z</A>\n"
       "        <DT><H3>Untitled folder</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "        <DT><H3> </H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "    </DL><p>\n"},
      // Chromium's importer ends lines at U+2028 and U+2029 as well: a folder named with one would arrive as
      // several folders of a tab each. Their neighbours U+2027 and U+202A stay, and names made equal by the
      // spaces are numbered apart.
      {"line_and_paragraph_separators_are_spaces_numbered_after",
       SidebarFile("arc",
                   {space("Work\u2028day", std::nullopt, 0,
                          {folder("Reading\u2028list", {tab("One", "https://1.example/"),
                                                        tab("Two\u2029two", "https://2.example/\u2028"),
                                                        tab("Three", "https://3.example/")}),
                           folder("A\u2028B", {}), folder("A B", {}), folder("A\u2029B", {}),
                           folder("A\u0085B", {}), folder("A\u2027B\u202aC", {})}),
                    space("Work day", std::nullopt, 0, {}), space(std::nullopt, "\u2029", 0, {})},
                   {}),
       "    <DT><H3>Work day</H3>\n"
       "    <DL><p>\n"
       "        <DT><H3>Reading list</H3>\n"
       "        <DL><p>\n"
       "            <DT><A HREF=\"https://1.example/\">One</A>\n"
       "            <DT><A HREF=\"https://2.example/ \">Two two</A>\n"
       "            <DT><A HREF=\"https://3.example/\">Three</A>\n"
       "        </DL><p>\n"
       "        <DT><H3>A B</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "        <DT><H3>A B (2)</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "        <DT><H3>A B (3)</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "        <DT><H3>A B (4)</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "        <DT><H3>A\u2027B\u202aC</H3>\n"
       "        <DL><p>\n"
       "        </DL><p>\n"
       "    </DL><p>\n"
       "    <DT><H3>Work day (2)</H3>\n"
       "    <DL><p>\n"
       "    </DL><p>\n"
       "    <DT><H3> </H3>\n"
       "    <DL><p>\n"
       "    </DL><p>\n"},
      // A text that ends inside a separator's bytes is copied as it is, never read past its end.
      {"separator_prefixes_kept", SidebarFile("arc", {space("x\xe2\x80", "\xe2", 0, {})}, {}),
       "    <DT><H3>\xe2 x\xe2\x80</H3>\n"
       "    <DL><p>\n"
       "    </DL><p>\n"},
      {"one_folder_per_profile_in_profile_order",
       SidebarFile("arc",
                   {space("Later", std::nullopt, 7, {tab("S", "https://s.example/")}),
                    space("Home", std::nullopt, 0, {}), space("Home", std::nullopt, 7, {})},
                   {FavoriteGroup{0, {tab("F0", "https://f0.example/")}},
                    FavoriteGroup{3, {tab("F3", "https://f3.example/")}}}),
       R"(    <DT><H3>Default profile</H3>
    <DL><p>
        <DT><H3>Favourites</H3>
        <DL><p>
            <DT><A HREF="https://f0.example/">F0</A>
        </DL><p>
        <DT><H3>Home</H3>
        <DL><p>
        </DL><p>
    </DL><p>
    <DT><H3>Profile 3</H3>
    <DL><p>
        <DT><H3>Favourites</H3>
        <DL><p>
            <DT><A HREF="https://f3.example/">F3</A>
        </DL><p>
    </DL><p>
    <DT><H3>Profile 7</H3>
    <DL><p>
        <DT><H3>Later</H3>
        <DL><p>
            <DT><A HREF="https://s.example/">S</A>
        </DL><p>
        <DT><H3>Home</H3>
        <DL><p>
        </DL><p>
    </DL><p>
)"},
      {"one_profile_other_than_the_default_needs_no_profile_folder",
       SidebarFile("arc", {space("Solo", std::nullopt, 4, {})}, {FavoriteGroup{4, {}}}),
       R"(    <DT><H3>Favourites</H3>
    <DL><p>
    </DL><p>
    <DT><H3>Solo</H3>
    <DL><p>
    </DL><p>
)"},
  };
}

INSTANTIATE_TEST_SUITE_P(Rules, Renders, ::testing::ValuesIn(rules()),
                         [](const ::testing::TestParamInfo<Rule>& row) {
                           return std::string(row.param.name);
                         });

std::string sidebar_bytes(const std::string& folder) {
  std::ifstream in(std::string(TAVOLIN_FIXTURES) + "/" + folder + "/StorableSidebar.json", std::ios::binary);
  EXPECT_TRUE(in.is_open()) << folder;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line is one whole element at its depth's indentation, and the real files' tabs and folders all
// appear: one link per tab, one heading per folder, space and favourites group, and one per profile where
// several are.
TEST(ToBookmarks, RealExportsKeepEveryTabAndFolderOnItsOwnLine) {
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    SCOPED_TRACE(name);
    const auto parsed = arc::parse(sidebar_bytes(name));
    ASSERT_TRUE(parsed.ok());
    const SidebarFile& file = parsed.value().file;
    const std::string bytes = to_bookmarks(file);
    std::istringstream lines(bytes.substr(head.size()));
    std::size_t links = 0, headings = 0, depth = 1;
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t indent = line.find_first_not_of(' ');
      const std::string element = line.substr(indent);
      if (element == "</DL><p>") {
        --depth;
        EXPECT_EQ(indent, 4 * depth) << line;
      } else if (element == "<DL><p>") {
        EXPECT_EQ(indent, 4 * depth) << line;
        ++depth;
      } else {
        EXPECT_EQ(indent, 4 * depth) << line;
        const bool link = element.starts_with("<DT><A HREF=\"") && element.ends_with("</A>");
        const bool heading = element.starts_with("<DT><H3>") && element.ends_with("</H3>");
        EXPECT_TRUE(link || heading) << line;
        links += link;
        headings += heading;
      }
    }
    EXPECT_EQ(depth, 0u);
    EXPECT_TRUE(bytes.ends_with("</DL><p>\n"));
    std::set<std::uint32_t> profiles;
    for (const Space& s : file.spaces) profiles.insert(s.profile);
    for (const FavoriteGroup& g : file.favorites) profiles.insert(g.profile);
    const auto& p = parsed.value();
    EXPECT_EQ(links, p.pinned_tabs + p.favorites);
    EXPECT_EQ(headings, p.folders + file.spaces.size() + file.favorites.size() +
                            (profiles.size() > 1 ? profiles.size() : 0));
  }
}

}  // namespace
}  // namespace tavolin::import::bookmarks
