// The two real Arc sidebar files, read as Arc wrote them: both convert without refusal, with the counts and
// the content worked out from their items by hand.

#include "core/import/parse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/import/to_json.h"
#include "tests/import/outline.h"

namespace tavolin::import::test_support {
namespace {

// Returns the fixture's whole content as it lies on disk; binary mode keeps line endings from
// being translated on platforms that do so. A function returning a value cannot use the ASSERT
// macros, so a file that does not open is recorded as a failure with the folder's name, and the
// caller goes on with an empty string.
std::string sidebar_bytes(const std::string& folder) {
  std::ifstream in(std::string(TAVOLIN_FIXTURES) + "/" + folder + "/StorableSidebar.json", std::ios::binary);
  EXPECT_TRUE(in.is_open()) << folder;
  // Stream buffer iterators take every byte, whitespace included, where formatted reading would
  // skip it.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns the appending helper into an expression, so an outline can stand directly inside an
// EXPECT_EQ. The whole list is written on one line in brackets, and folders nest their own
// brackets inside it.
std::string items_outline(const std::vector<file::Item>& items) {
  std::string out;
  append_outline(out, items);
  return out;
}

// Two default-profile spaces; "Work" has a named icon and no emoji, "Personal" takes emoji_v2 over the
// numeric emoji. Of four favourites roots only the default profile's holds a tab, whose empty title gives way
// to the page title. Arc's escaped slashes come out plain.
TEST(RealSidebar, HomeProfilesExportsExactly) {
  const auto parsed = arc::parse(sidebar_bytes("arc-home-profiles"));
  // Must stop the test here, because the lines below use the value, which a refused document does
  // not have.
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  // Folders count at every depth: seven under "Work" (Projects, linkcache, alfrusco, Areas,
  // Alfred, Resources, Archive) and one under "Personal" make 8. The pinned tabs are 2 + 2 + 1 + 3
  // = 8, and the favourite is counted apart from them.
  EXPECT_EQ(counts_of(parsed.value()), (Counts{.spaces = 2, .pinned_tabs = 8, .folders = 8, .favorites = 1}));
  // The whole text is compared, so member order, two-space indentation and the missing final
  // newline are all fixed here. A space without an emoji has no such member, while an empty folder
  // still writes its empty items array. The literal needs its json delimiter: the title "Max (HBO
  // Max)" puts a closing parenthesis right before a quote, which would end a plain raw string.
  EXPECT_EQ(file::to_json(parsed.value().file), R"json({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "name": "Work",
      "profile": 0,
      "pinned": [
        {
          "type": "folder",
          "title": "Projects",
          "items": [
            {
              "type": "folder",
              "title": "linkcache",
              "items": [
                {
                  "type": "tab",
                  "title": "Github: adlio/linkcache Website search index",
                  "url": "https://github.com/adlio/linkcache"
                },
                {
                  "type": "tab",
                  "title": "Makefile",
                  "url": "https://github.com/adlio/linkcache/blob/main/Makefile"
                }
              ]
            },
            {
              "type": "folder",
              "title": "alfrusco",
              "items": [
                {
                  "type": "tab",
                  "title": "Github: adlio/alfrusco",
                  "url": "https://github.com/adlio/alfrusco"
                },
                {
                  "type": "tab",
                  "title": "README.md",
                  "url": "https://github.com/adlio/alfrusco/blob/main/README.md"
                }
              ]
            }
          ]
        },
        {
          "type": "folder",
          "title": "Areas",
          "items": [
            {
              "type": "folder",
              "title": "Alfred",
              "items": [
                {
                  "type": "tab",
                  "title": "Script Filter JSON Format",
                  "url": "https://www.alfredapp.com/help/workflows/inputs/script-filter/json/"
                }
              ]
            }
          ]
        },
        {
          "type": "folder",
          "title": "Resources",
          "items": []
        },
        {
          "type": "folder",
          "title": "Archive",
          "items": []
        }
      ]
    },
    {
      "name": "Personal",
      "emoji": "🏡",
      "profile": 0,
      "pinned": [
        {
          "type": "folder",
          "title": "Entertainment",
          "items": [
            {
              "type": "tab",
              "title": "Max (HBO Max)",
              "url": "https://play.max.com/"
            },
            {
              "type": "tab",
              "title": "Fubo TV",
              "url": "https://www.fubo.tv/p/home"
            },
            {
              "type": "tab",
              "title": "Peacock",
              "url": "https://www.peacocktv.com/watch/home"
            }
          ]
        }
      ]
    }
  ],
  "favorites": [
    {
      "profile": 0,
      "items": [
        {
          "type": "tab",
          "title": "7-Day Forecast 45.51N 122.63W",
          "url": "https://forecast.weather.gov/MapClick.php?lat=45.52115723127371&lon=-122.62545233378604#.Y6YTNezMIc0"
        }
      ]
    }
  ]
})json");
}

// Six spaces over four profiles, written with their members in differing orders; the sidebar's one arc://
// address is skipped; the Profile 3 favourites are empty and leave no group.
TEST(RealSidebar, MultiProfileConvertsEverySpaceAndProfile) {
  const auto parsed = arc::parse(sidebar_bytes("arc-multi-profile"));
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  const arc::Parsed& result = parsed.value();
  // Pinned tabs and folders make 59 + 23 = 82, while the top-level sizes checked below add up to
  // only 42; the other 40 lie inside folders.
  EXPECT_EQ(counts_of(result),
            (Counts{.spaces = 6, .pinned_tabs = 59, .folders = 23, .favorites = 23, .skipped = 1}));

  std::vector<std::string> spaces;
  // One line of text per space makes a mismatch readable. An absent name or emoji shows as
  // "(none)", which keeps it apart from an empty one, and the pinned number covers top-level
  // entries only.
  for (const file::Space& space : result.file.spaces) {
    spaces.push_back(space.name.value_or("(none)") + " emoji " + space.emoji.value_or("(none)") +
                     " profile " + std::to_string(space.profile) + " pinned " +
                     std::to_string(space.pinned.size()));
  }
  // Comparing vectors checks the number of spaces and their order too. Two spaces may share a
  // profile number, as the first three do with 0.
  EXPECT_EQ(spaces, (std::vector<std::string>{
                        "Notes “β” 123 emoji (none) profile 0 pinned 14",
                        "Notes “β” 60 emoji (none) profile 0 pinned 6",
                        "Café ☕ 124 emoji (none) profile 0 pinned 8",
                        "Dashboard 78 emoji (none) profile 1 pinned 4",
                        "Project ✨ 125 emoji (none) profile 2 pinned 2",
                        "Inbox 100 emoji (none) profile 3 pinned 8",
                    }));

  std::vector<std::string> groups;
  for (const file::FavoriteGroup& group : result.file.favorites) {
    groups.push_back("profile " + std::to_string(group.profile) + " items " +
                     std::to_string(group.items.size()));
  }
  // The group sizes add up to the 23 favourites counted above. Number 4 occurs in neither list: a
  // profile whose favourites are empty still takes its number, and the later one stays 5 instead
  // of moving down.
  EXPECT_EQ(groups, (std::vector<std::string>{"profile 0 items 6", "profile 1 items 2", "profile 2 items 4",
                                              "profile 3 items 2", "profile 5 items 9"}));

  // The vector comparison above does not stop the test when it fails, so the size is asserted
  // before indexing, which is undefined past the end.
  ASSERT_EQ(result.file.spaces.size(), 6U);
  // The third space holds eight tabs and no folder. Each piece of the literal ends with a comma
  // and the next begins with a space, so joined they give the outline's separator.
  EXPECT_EQ(
      items_outline(result.file.spaces[2].pinned),
      R"([tab "Inbox 30" http://localhost:5183/, tab "Design — draft 87" http://localhost:5173/,)"
      R"( tab "Docs 35" http://localhost:5174/, tab "Project ✨ 104" https://example.com/site-68/page?q=68#part,)"
      R"( tab "Design — draft 122" http://localhost:54323/project/default,)"
      R"( tab "Project ✨ 6" https://example.com/site-5/page?q=5#part,)"
      R"( tab "Inbox 65" https://example.com/site-42/page?q=42#part,)"
      R"( tab "Inbox 107" https://example.com/site-69/page?q=69#part])");
  // Three folders deep, a tab with neither title nor page title.
  ASSERT_GT(result.file.spaces[0].pinned.size(), 12U);
  // The braces build a one-element list from the thirteenth entry, since the outline takes a list.
  // The tab without any title stays in its place with empty quotes. The four closing brackets end
  // "Project ✨ 48", "Design — draft 45", "Café ☕ 103" and the outer list.
  EXPECT_EQ(
      items_outline({result.file.spaces[0].pinned[12]}),
      R"([folder "Café ☕ 103" [folder "Design — draft 45" [tab "Project ✨ 27" https://example.com/site-18/page?q=18#part,)"
      R"( folder "Inbox 72" [tab "" http://localhost:5173/, tab "Dashboard 57" https://example.com/site-37/page?q=37#part,)"
      R"( tab "Dashboard 113" https://example.com/site-73/page?q=73#part,)"
      R"( tab "Inbox 23" https://example.com/site-16/page?q=16#part,)"
      R"( tab "Docs 21" https://example.com/site-14/page?q=14#part,)"
      R"( tab "Notes “β” 18" https://example.com/site-12/page?q=12#part],)"
      R"( folder "Docs 56" [tab "Notes “β” 4" https://example.com/site-3/page?q=3#part],)"
      R"( folder "Inbox 79" [tab "Café ☕ 19" https://example.com/site-13/page?q=13#part],)"
      R"( folder "Project ✨ 48" [tab "Dashboard 64" https://example.com/site-41/page?q=41#part]]]])");
  ASSERT_EQ(result.file.favorites.size(), 5U);
  // Index 1 is the group of profile 1, whose two items were counted above.
  EXPECT_EQ(items_outline(result.file.favorites[1].items),
            R"([tab "Notes “β” 53" https://example.com/site-35/page?q=35#part,)"
            R"( tab "Inbox 44" https://example.com/site-17/page?q=17#part])");
}

// Arc on Windows names the sections only in newContainerIDs: the home-profiles sidebar written that way (its
// spaces without containerIDs) exports exactly what the file Arc wrote on macOS exports.
TEST(RealSidebar, WindowsFormExportsAsTheMacFormDoes) {
  // This fixture lies under the source directory, not the folder that sidebar_bytes reads from, so
  // it is opened here.
  std::ifstream in(
      std::string(TAVOLIN_SOURCE_DIR) + "/tests/fixtures/windows/arc-home-profiles/StorableSidebar.json",
      std::ios::binary);
  ASSERT_TRUE(in.is_open());
  // Braces are needed: with parentheses this line would declare a function.
  const std::string windows_bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // These two checks hold the fixture to the Windows form. If containerIDs crept back in, the
  // comparison below could pass without newContainerIDs being needed.
  ASSERT_EQ(windows_bytes.find("\"containerIDs\""), std::string::npos);
  ASSERT_NE(windows_bytes.find("\"newContainerIDs\""), std::string::npos);

  const auto mac = arc::parse(sidebar_bytes("arc-home-profiles"));
  const auto windows = arc::parse(windows_bytes);
  ASSERT_TRUE(mac.ok()) << mac.error().text;
  ASSERT_TRUE(windows.ok()) << windows.error().text;
  EXPECT_EQ(counts_of(windows.value()), counts_of(mac.value()));
  // Equal counts alone would also hold if both conversions found nothing, so one is pinned to its
  // known number.
  EXPECT_EQ(counts_of(windows.value()).pinned_tabs, 8U);
  EXPECT_EQ(file::to_json(windows.value().file), file::to_json(mac.value().file));
}

}  // namespace
}  // namespace tavolin::import::test_support
