// How both front ends tell a preview's entries left out: each reason in words, names and ids read through the
// preview's tables, and the tree of places each entry is listed under, whatever order the places were made
// in.

#include "core/client/left_out_words.h"
#include "core/client/left_out_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace client = tavolin::client;
namespace reason = client::left_out_reason;
using client::ArcSidebarPreview;
using client::LeftOut;
using client::LeftOutItem;

LeftOut entry(std::uint32_t place, std::uint32_t item, client::LeftOutReason why, std::uint32_t id_start = 0,
              std::uint32_t id_length = 0) {
  return LeftOut{.place = place, .item = item, .idStart = id_start, .idLength = id_length, .reason = why};
}

TEST(LeftOutWords, EachReasonInWordsWithWhatItQuotes) {
  ArcSidebarPreview preview;
  preview.places = {{.parent = 0, .name = "Work"}};
  preview.items = {
      LeftOutItem{.id = "t", .title = "", .url = "about:blank", .kind = ""},
      LeftOutItem{.id = "n", .title = "Groceries", .url = "", .kind = "note"},
      LeftOutItem{.id = "l",
                  .title = "",
                  .url = "  https://x.example/" + std::string(30, 'e') + "\u00e9",
                  .kind = ""},
      LeftOutItem{.id = "k", .title = "", .url = "", .kind = std::string(50, 'k')},
  };
  preview.unknownIds = "ghostsection-id";
  struct Row {
    LeftOut entry;
    std::string name, words, code;
  };
  const std::vector<Row> rows = {
      {entry(0, 0, reason::NoItem{}, 0, 5), "id ghost", "an id no item has", "noItem"},
      {entry(0, 0, reason::NoContainer{}, 5, 10), "section section-id",
       "the section's container is an id no item has", "noContainer"},
      {entry(0, 1, reason::NotWebAddress{}), "about:blank",
       "a tab whose address is no web address (\"about:blank\")", "notWebAddress"},
      {entry(0, 3, reason::NotWebAddress{}), "  https://x.example/" + std::string(30, 'e') + "\u00e9",
       "a tab whose address is no web address (\"  https://x.example/" + std::string(20, 'e') + "\u2026\")",
       "notWebAddress"},
      {entry(0, 2, reason::NotExported{}), "Groceries", "an item of a kind not exported (\"note\")",
       "notExported"},
      {entry(0, 4, reason::NotExported{}), "id k",
       "an item of a kind not exported (\"" + std::string(40, 'k') + "\u2026\")", "notExported"},
      {entry(0, 2, reason::ListedAgain{}), "Groceries",
       "an item listed a second time: it stands where it was met first", "listedAgain"},
      {entry(0, 4, reason::FolderTooDeep{.levels = 32}), "id k", "a folder nested deeper than 32 levels",
       "folderTooDeep"},
      // References beyond the tables (which the core never gives) read as nothing rather than past them.
      {entry(0, 9, reason::InsideLeftOut{}, 99, 3), "id ", "inside an item left out", "insideLeftOut"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words);
    EXPECT_EQ(client::leftOutName(preview, row.entry), row.name);
    EXPECT_EQ(client::leftOutReasonText(preview, row.entry), row.words);
    EXPECT_EQ(client::leftOutReasonCode(row.entry.reason), row.code);
  }
}

// "place(depth)" for each heading and "entry index(depth)" for each entry, in the order visited.
std::vector<std::string> visited(const ArcSidebarPreview& preview) {
  std::vector<std::string> out;
  client::LeftOutTree(preview).visit(
      [&](std::uint32_t place, std::uint32_t depth) {
        out.push_back(preview.places[place].name + "(" + std::to_string(depth) + ")");
      },
      [&](std::uint32_t index, std::uint32_t depth) {
        out.push_back("entry " + std::to_string(index) + "(" + std::to_string(depth) + ")");
      });
  return out;
}

TEST(LeftOutTree, EachPlaceOnceWithItsEntriesThenThePlacesInsideIt) {
  ArcSidebarPreview preview;
  // Made in the walk's order: a space's unpinned section comes long after its pinned one, and a place
  // without entries of its own or inside it is not shown.
  preview.places = {{.parent = 0, .name = "Work"},          {.parent = 1, .name = "Docs"},
                    {.parent = 0, .name = "Home"},          {.parent = 0, .name = "Favourites"},
                    {.parent = 1, .name = "Unpinned tabs"}, {.parent = 0, .name = "Parent of itself"}};
  preview.places[5].parent = 6;  // refers to itself: taken for a section
  for (const std::uint32_t place : {1u, 0u, 4u, 1u, 0u, 3u, 5u}) {
    preview.leftOut.push_back(entry(place, 0, reason::NoItem{}));
  }
  EXPECT_EQ(visited(preview),
            (std::vector<std::string>{"Work(0)", "entry 1(1)", "entry 4(1)", "Docs(1)", "entry 0(2)",
                                      "entry 3(2)", "Unpinned tabs(1)", "entry 2(2)", "Favourites(0)",
                                      "entry 5(1)", "Parent of itself(0)", "entry 6(1)"}));
  const client::LeftOutTree tree(preview);
  EXPECT_EQ(tree.within(0), 5u);
  EXPECT_EQ(tree.within(1), 2u);
  EXPECT_EQ(tree.within(2), 0u);
}

}  // namespace
