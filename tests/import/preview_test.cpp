// What a preview tells of the entries an export leaves out (where each stood and why), and each space's
// unpinned section: both from the same walk as the export, which they leave exactly as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "tests/import/sidebar_document.h"

namespace tavolin::import::arc {
namespace {

using namespace tavolin::import::test_support;

// "place: entry — reason" for each entry, in the walk's order.
std::vector<std::string> told(const std::vector<LeftOut>& entries) {
  std::vector<std::string> lines;
  for (const LeftOut& entry : entries)
    lines.push_back(entry.place + ": " + entry.entry + " - " + entry.reason);
  return lines;
}

Parsed previewed(const std::string& document, bool unpinned = false) {
  auto parsed = parse(document, ParseOptions{.unpinned = unpinned, .preview = true});
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().text);
  return parsed ? std::move(parsed).value() : Parsed{file::SidebarFile("arc", {}, {})};
}

std::string titled_space(std::string_view title, std::string_view pinned) {
  return R"({"title":)" + quoted(title) + R"(,"containerIDs":["pinned",)" + quoted(pinned) + "]}";
}

// Folders nested one inside the other, `depth` of them, the innermost holding one tab.
std::string nested_folders(int depth) {
  std::string items;
  for (int level = 0; level < depth; ++level) {
    const std::string id = "f" + std::to_string(level);
    const std::string child = level + 1 < depth ? "f" + std::to_string(level + 1) : "t";
    items += folder(id, {child}) + ",";
  }
  return items + tab("t", "https://deep.example");
}

// Where the 33rd of 33 nested untitled folders stands: inside the 32 that are opened.
std::string deepest_place() {
  std::string place = "untitled space";
  for (int level = 0; level < 32; ++level) place += " \u203A untitled folder";
  return place;
}

TEST(Preview, EveryReasonAnEntryIsLeftOut) {
  struct Row {
    const char* name;
    std::string document;
    std::vector<std::string> left_out;
  };
  const std::vector<Row> rows = {
      {"an id no item has", one_space({"ghost"}, ""), {"untitled space: id ghost - an id no item has"}},
      {"an item listed twice",
       one_space({"t", "t"}, tab("t", "https://a.example")),
       {"untitled space: https://a.example - an item listed a second time: it stands where it was met "
        "first"}},
      {"an item without data",
       one_space({"x"}, R"({"id":"x","title":"Bare"})"),
       {"untitled space: Bare - an item without data"}},
      {"an arc address",
       one_space({"t"}, tab("t", "arc://settings")),
       {"untitled space: arc://settings - a tab whose address is no web address (\"arc://settings\")"}},
      {"a file address",
       one_space({"t"}, tab("t", "file:///home/me/notes.txt")),
       {"untitled space: file:///home/me/notes.txt - a tab whose address is no web address "
        "(\"file:///home/me/notes.txt\")"}},
      {"an address without a scheme",
       one_space({"t"}, tab("t", "about:blank")),
       {"untitled space: about:blank - a tab whose address is no web address (\"about:blank\")"}},
      {"an address cut at 40 characters",
       one_space({"t"}, tab("t", "  https://x.example/" + std::string(30, 'e') + "\u00e9")),
       {"untitled space:   https://x.example/" + std::string(30, 'e') + "\u00e9 - a tab whose address is no web "
        "address (\"  https://x.example/" + std::string(20, 'e') + "\u2026\")"}},
      {"no address",
       one_space({"t"}, R"({"id":"t","title":"Empty","data":{"tab":{}}})"),
       {"untitled space: Empty - a tab without an address"}},
      {"a note",
       one_space({"n"}, R"({"id":"n","title":"Groceries","data":{"note":{"text":"milk"}}})"),
       {"untitled space: Groceries - an item of a kind not exported (\"note\")"}},
      {"an easel",
       one_space({"e"}, R"({"id":"e","data":{"easel":{}}})"),
       {"untitled space: id e - an item of a kind not exported (\"easel\")"}},
      {"data naming no kind",
       one_space({"d"}, R"({"id":"d","data":{}})"),
       {"untitled space: id d - an item whose data names no kind"}},
      {"children of a tab",
       one_space({"t"},
                 join({R"({"id":"t","childrenIds":["u"],"data":{"tab":{"savedURL":"https://t.example"}}})",
                       tab("u", "https://u.example")})),
       {"untitled space: https://u.example - inside a tab, which holds nothing in the export"}},
      {"children of an item left out",
       one_space({"n"}, join({R"({"id":"n","childrenIds":["u","v"],"data":{"note":{}}})",
                              tab("u", "https://u.example")})),
       {"untitled space: id n - an item of a kind not exported (\"note\")",
        "untitled space: https://u.example - inside an item left out",
        "untitled space: id v - inside an item left out"}},
      {"a folder nested too deep",
       one_space({"f0"}, nested_folders(33)),
       {deepest_place() + ": id f32 - a folder nested deeper than 32 levels",
        deepest_place() + ": https://deep.example - inside an item left out"}},
      {"a pinned container no item has",
       sidebar(titled_space("Work", "missing"), ""),
       {"Work: section missing - the section's container is an id no item has"}},
      {"a container two spaces share",
       sidebar(join({titled_space("Work", "p"), titled_space("Home", "p")}), container("p", {})),
       {"Home: section p - the section's container was taken by another section"}},
      {"where it stood, by name",
       sidebar(titled_space("Work", "p"),
               join({container("p", {"f"}),
                     R"({"id":"f","title":"Projects","childrenIds":["g"],"data":{"list":{}}})"})),
       {"Work \u203A Projects: id g - an id no item has"}},
      {"favourites",
       sidebar("", container("fav", {"x"}), R"([{"default":true},"fav"])"),
       {"Favourites: id x - an id no item has"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Parsed parsed = previewed(row.document);
    EXPECT_EQ(told(parsed.left_out), row.left_out);
    EXPECT_EQ(parsed.left_out.size(), parsed.skipped);
  }
}

TEST(Preview, SectionsWithNothingToLeaveOutAreNoted) {
  // The only space names its pinned container under another label: the export is empty, and the preview says
  // why instead of nothing.
  const Parsed misnamed =
      previewed(sidebar(R"({"title":"Work","containerIDs":["pined","p"]})", container("p", {"t"})));
  EXPECT_TRUE(misnamed.left_out.empty());
  EXPECT_EQ(
      told(misnamed.notes),
      std::vector<std::string>{"Work: pinned section - neither containerIDs nor newContainerIDs names a "
                               "pinned section"});
  const Parsed orphan_favourites =
      previewed(sidebar(R"({"profile":{"default":true},"containerIDs":["pinned","p"]})",
                        join({container("p", {}), container("fav", {"t"}), tab("t", "https://fav.example")}),
                        R"([{"custom":{"_0":{"directoryBasename":"Profile 9"}}},"fav"])"));
  EXPECT_EQ(
      told(orphan_favourites.notes),
      std::vector<std::string>{"Favourites: profile 1 - favourites of a profile no space has, kept under a "
                               "profile of their own"});
}

TEST(Preview, LeavesTheExportAsItIs) {
  const std::string document = one_space(
      {"t", "ghost", "n"}, join({tab("t", "https://a.example"), R"({"id":"n","data":{"note":{}}})"}));
  const auto plain = parse(document);
  const auto preview = parse(document, ParseOptions{.unpinned = true, .preview = true});
  ASSERT_TRUE(plain && preview);
  EXPECT_EQ(file::to_json(preview.value().file), file::to_json(plain.value().file));
  EXPECT_EQ(preview.value().skipped, plain.value().skipped);
  EXPECT_TRUE(plain.value().left_out.empty());
}

TEST(Unpinned, EachSpacesUnpinnedSectionWalkedLast) {
  struct Row {
    const char* name;
    std::string space;
    std::size_t unpinned_items;
  };
  const std::vector<Row> rows = {
      {"labelled", R"({"containerIDs":["pinned","p","unpinned","u"]})", 2},
      {"labelled first", R"({"containerIDs":["unpinned","u","pinned","p"]})", 2},
      {"marked, as Arc on Windows writes it",
       R"({"newContainerIDs":[{"pinned":{}},"p",{"unpinned":{"_0":{"shared":{}}}},"u"]})", 2},
      {"marked before the pinned one", R"({"newContainerIDs":[{"unpinned":{}},"u",{"pinned":{}},"p"]})", 2},
      {"none named", R"({"containerIDs":["pinned","p"]})", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string document = sidebar(
        row.space,
        join({container("p", {"t"}), tab("t", "https://pinned.example"), container("u", {"a", "f"}),
              tab("a", "https://unpinned.example"), folder("f", {"b"}), tab("b", "https://b.example")}));
    const Parsed parsed = previewed(document, true);
    ASSERT_EQ(parsed.unpinned.size(), 1u);
    EXPECT_EQ(parsed.unpinned[0].size(), row.unpinned_items);
    EXPECT_EQ(parsed.unpinned_tabs, row.unpinned_items == 0 ? 0u : 2u);
    EXPECT_EQ(parsed.pinned_tabs, 1u);
    ASSERT_EQ(parsed.file.spaces.size(), 1u);
    EXPECT_EQ(parsed.file.spaces[0].pinned.size(), 1u);
  }
}

TEST(Unpinned, WhatThePinnedSectionsAndFavouritesHoldStaysThere) {
  // The tab "t" is pinned and also listed among the unpinned ones: it stays pinned, and the unpinned listing
  // is the one left out, so the export is the same with or without the unpinned tabs.
  const std::string document =
      sidebar(R"({"containerIDs":["unpinned","u","pinned","p"]})",
              join({container("u", {"t"}), container("p", {"t"}), tab("t", "https://a.example")}));
  const auto plain = parse(document);
  const Parsed with = previewed(document, true);
  ASSERT_TRUE(plain);
  EXPECT_EQ(file::to_json(with.file), file::to_json(plain.value().file));
  EXPECT_TRUE(with.unpinned[0].empty());
  EXPECT_EQ(told(with.left_out),
            std::vector<std::string>{
                "untitled space \u203A Unpinned tabs: https://a.example - an item listed a second "
                "time: it stands where it was met first"});
}

}  // namespace
}  // namespace tavolin::import::arc
