// The export file's exact bytes: member order, left-out members, the two-space layout, empty lists, numbers
// and the escaping of texts. Another program reads these bytes, so every row compares the whole file.

#include "core/import/to_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/import/sidebar_file.h"

namespace tavolin::import::file {
namespace {

using namespace std::string_literals;

// Both texts are taken by value and moved into the item. An empty title still counts as a title:
// tab("", url) is written with "title": "", whereas a folder with no title loses the member
// altogether.
Item tab(std::string title, std::string url) {
  return Item{Tab{std::move(title), std::move(url)}};
}
// With std::nullopt as the title the written folder has no "title" member. The list is written
// even when it is empty, as "items": [].
Item folder(std::optional<std::string> title, std::vector<Item> items) {
  return Item{Folder{std::move(title), std::move(items)}};
}
// Shorthand for rows where name and emoji don't matter: both are std::nullopt, so the written
// space begins with "profile". Rows about those two members build a Space directly.
Space space(std::uint32_t profile, std::vector<Item> pinned) {
  return Space{std::nullopt, std::nullopt, profile, std::move(pinned)};
}

struct Export {
  const char* name;
  SidebarFile file;
  std::string_view bytes;

  // GoogleTest prints a parameter through this operator, so a failing case shows its row's name
  // instead of a dump of the struct's bytes.
  friend std::ostream& operator<<(std::ostream& os, const Export& row) { return os << row.name; }
};

class Writes : public ::testing::TestWithParam<Export> {};

// The comparison covers the end of the file too: the expected texts stop at the closing brace, so
// a line feed after it would fail every row.
TEST_P(Writes, ExactlyTheseBytes) {
  const Export& row = GetParam();
  EXPECT_EQ(to_json(row.file), row.bytes);
}

std::vector<Export> files() {
  return {
      {"no_spaces_no_favorites", SidebarFile("arc", {}, {}), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [],
  "favorites": []
})"},
      {"one_space_one_empty_folder", SidebarFile("arc", {space(0, {folder(std::nullopt, {})})}, {}), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "profile": 0,
      "pinned": [
        {
          "type": "folder",
          "items": []
        }
      ]
    }
  ],
  "favorites": []
})"},
      {"named_space_with_emoji_tabs_folders_and_favorites",
       SidebarFile(
           "arc",
           {Space{"Work",
                  "🏡",
                  0,
                  {tab("", "https://a.example/"), folder("Reading", {tab("Page", "https://b.example/")})}},
            space(2, {})},
           {FavoriteGroup{1, {tab("Fav", "https://c.example/")}},
            FavoriteGroup{3, {folder(std::nullopt, {}), tab("Other", "https://d.example/")}}}),
       R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "name": "Work",
      "emoji": "🏡",
      "profile": 0,
      "pinned": [
        {
          "type": "tab",
          "title": "",
          "url": "https://a.example/"
        },
        {
          "type": "folder",
          "title": "Reading",
          "items": [
            {
              "type": "tab",
              "title": "Page",
              "url": "https://b.example/"
            }
          ]
        }
      ]
    },
    {
      "profile": 2,
      "pinned": []
    }
  ],
  "favorites": [
    {
      "profile": 1,
      "items": [
        {
          "type": "tab",
          "title": "Fav",
          "url": "https://c.example/"
        }
      ]
    },
    {
      "profile": 3,
      "items": [
        {
          "type": "folder",
          "items": []
        },
        {
          "type": "tab",
          "title": "Other",
          "url": "https://d.example/"
        }
      ]
    }
  ]
})"},
      {"emoji_without_name", SidebarFile("arc", {Space{std::nullopt, "🙂", 0, {}}}, {}), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "emoji": "🙂",
      "profile": 0,
      "pinned": []
    }
  ],
  "favorites": []
})"},
      {"name_without_emoji", SidebarFile("arc", {Space{"Home", std::nullopt, 0, {}}}, {}), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "name": "Home",
      "profile": 0,
      "pinned": []
    }
  ],
  "favorites": []
})"},
      {"largest_profile_number",
       SidebarFile("arc", {space(4294967295, {})},
                   {FavoriteGroup{4294967295, {tab("", "https://a.example/")}}}),
       R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "profile": 4294967295,
      "pinned": []
    }
  ],
  "favorites": [
    {
      "profile": 4294967295,
      "items": [
        {
          "type": "tab",
          "title": "",
          "url": "https://a.example/"
        }
      ]
    }
  ]
})"},
      {"escaped_bytes",
       SidebarFile("arc",
                   {Space{"line\nbreak",
                          "\x1a",
                          0,
                          {tab("q\"b\\t\tu\x1f|\b\f\n\r|\0\x01\x0b"s, "https://a.example/?q=\"x\""),
                           folder("back\\slash", {})}}},
                   {}),
       R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "name": "line\nbreak",
      "emoji": "\u001a",
      "profile": 0,
      "pinned": [
        {
          "type": "tab",
          "title": "q\"b\\t\tu\u001f|\b\f\n\r|\u0000\u0001\u000b",
          "url": "https://a.example/?q=\"x\""
        },
        {
          "type": "folder",
          "title": "back\\slash",
          "items": []
        }
      ]
    }
  ],
  "favorites": []
})"},
      {"bytes_written_as_given",
       SidebarFile("arc", {space(0, {tab("a/b \x7f é 😀 ’…", "https://a.example/p?x=1&y=<2>")})}, {}),
       R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "profile": 0,
      "pinned": [
        {
          "type": "tab",
          "title": "a/b )"
       "\x7f"
       R"( é 😀 ’…",
          "url": "https://a.example/p?x=1&y=<2>"
        }
      ]
    }
  ],
  "favorites": []
})"},
  };
}
// Row names become the ends of test names, as in Files/Writes.ExactlyTheseBytes/escaped_bytes.
// GoogleTest takes only letters, digits and underscores there and refuses duplicates, so a new row
// needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(Files, Writes, ::testing::ValuesIn(files()),
                         [](const ::testing::TestParamInfo<Export>& row) {
                           return std::string(row.param.name);
                         });

// Each level of folders adds two spaces of indentation, with no limit on the line's length. The expected text
// is built from that rule: folder i stands at level 4 + 2i, its members one level deeper.
TEST(WritesNestedFolders, ThirtyTwoDeepIndentedTwoSpacesPerLevel) {
  constexpr int depth = 32;
  Item innermost = tab("deep", "https://a.example/");
  // Built from the inside out: each pass wraps the item so far in one more folder and assigns the
  // result back, so the moved-from item is given a new value before it is read again.
  for (int i = 0; i < depth; ++i) innermost = folder(std::nullopt, {std::move(innermost)});
  const SidebarFile file("arc", {space(0, {std::move(innermost)})}, {});

  // Starts a new line at the given level: at(4) is a line feed and eight spaces.
  const auto at = [](int level) { return "\n" + std::string(static_cast<std::size_t>(level) * 2, ' '); };
  std::string opening;
  std::string closing;
  // The opening text grows at its end and the closing text at its front, so the innermost folder,
  // added last, is closed first.
  for (int i = 0; i < depth; ++i) {
    // A folder takes up two levels, one for its members and one for the items in its list. Folder
    // 0 stands at level 4 and its item at 6, which is the level of folder 1; folder 31 stands at
    // 66.
    const int level = 4 + 2 * i;
    // Ends with the indentation of the folder's one item, so the next "{" can follow directly.
    opening += "{" + at(level + 1) + R"("type": "folder",)" + at(level + 1) + R"("items": [)" + at(level + 2);
    closing = at(level + 1) + "]" + at(level) + "}" + closing;
  }
  // 4 + 2 * 32 = 68, where the list of folder 31 puts its item.
  const int tab_level = 4 + 2 * depth;
  const std::string tab_text = "{" + at(tab_level + 1) + R"("type": "tab",)" + at(tab_level + 1) +
                               R"("title": "deep",)" + at(tab_level + 1) + R"("url": "https://a.example/")" +
                               at(tab_level) + "}";
  // The eight spaces before the first folder are already in this literal, which is why the opening
  // text starts with a bare brace.
  const std::string expected = R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "profile": 0,
      "pinned": [
        )" + opening + tab_text +
                               closing + R"(
      ]
    }
  ],
  "favorites": []
})";
  const auto bytes = to_json(file);
  // Stops the test on a difference. The check after it counts the spaces by hand, so a slip in the
  // level arithmetic above can't pass just because the expected text was built with it.
  ASSERT_EQ(bytes, expected);
  // The innermost tab's members stand at level 69: 138 spaces.
  EXPECT_NE(bytes.find("\n" + std::string(138, ' ') + R"("url": "https://a.example/")"), std::string::npos);
}

}  // namespace
}  // namespace tavolin::import::file
