// Documents shaped to break a naive walk: chains far deeper than any call stack allows, and references so
// heavily shared that a walk expanding each path separately would never finish. Each must convert, with every
// reference counted once.

#include "core/import/parse.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tests/import/outline.h"
#include "tests/import/sidebar_document.h"

namespace tavolin::import::test_support {
namespace {

Counts converted_counts(const std::string& document) {
  const auto parsed = arc::parse(document);
  EXPECT_TRUE(parsed.ok()) << parsed.error().text;
  return parsed.ok() ? counts_of(parsed.value()) : Counts{};
}

std::string id(char prefix, int i) {
  return prefix + std::to_string(i);
}

// Items c0 … c<length−1>, each listing the next one, with `data` (a JSON member, or nothing) in each.
std::string chain(int length, std::string_view data) {
  std::string items;
  for (int i = 0; i < length; ++i) {
    if (i > 0) items += ',';
    items += R"({"id":")" + id('c', i) + '"' + std::string(data);
    if (i + 1 < length) items += R"(,"childrenIds":[")" + id('c', i + 1) + R"("])";
    items += '}';
  }
  return items;
}

// Layers 0 … layers−1 of two items a<i> and b<i>, each listing both items of the next layer: 2·layers items,
// but 2^layers paths from the top. `data` as for chain().
std::string shared_layers(int layers, std::string_view data) {
  std::string items;
  for (int i = 0; i < layers; ++i) {
    for (const char prefix : {'a', 'b'}) {
      if (!items.empty()) items += ',';
      items += R"({"id":")" + id(prefix, i) + '"' + std::string(data);
      if (i + 1 < layers)
        items += R"(,"childrenIds":[")" + id('a', i + 1) + R"(",")" + id('b', i + 1) + R"("])";
      items += '}';
    }
  }
  return items;
}

constexpr std::string_view under_a_tab_head =
    R"({"id":"t","data":{"tab":{"savedURL":"https://a.example/"}},)";

TEST(ParseLarge, SkippedChainUnderATabCountsEveryLink) {
  constexpr int length = 100000;
  const std::string items =
      join({std::string(under_a_tab_head) + R"("childrenIds":["c0"]})", chain(length, "")});
  EXPECT_EQ(converted_counts(one_space({"t"}, items)),
            (Counts{.spaces = 1, .pinned_tabs = 1, .skipped = length}));
}

// Folders are opened 32 levels deep; everything below is skipped, one count per folder.
TEST(ParseLarge, FolderChainKeepsThirtyTwoLevels) {
  constexpr int length = 100000;
  EXPECT_EQ(converted_counts(one_space({"c0"}, chain(length, R"(,"data":{"list":{}})"))),
            (Counts{.spaces = 1, .folders = 32, .skipped = length - 32}));
}

// Below a tab everything is skipped; each item is expanded once, so each of the 2 + 4·(layers − 1) listings
// is counted once.
TEST(ParseLarge, SharedLayersUnderATabCountEachListingOnce) {
  constexpr int layers = 20000;
  const std::string items =
      join({std::string(under_a_tab_head) + R"("childrenIds":["a0","b0"]})", shared_layers(layers, "")});
  EXPECT_EQ(converted_counts(one_space({"t"}, items)),
            (Counts{.spaces = 1, .pinned_tabs = 1, .skipped = 2 + 4 * (layers - 1)}));
}

// Layer i is first reached at depth i, so the 32 top layers become 64 folders, each holding what it reached
// first; every other listing is counted as skipped, whether inside a folder or below the depth limit.
TEST(ParseLarge, SharedLayersOfFoldersOpenEachFolderOnce) {
  const std::string folder_data = R"(,"data":{"list":{}})";
  EXPECT_EQ(converted_counts(one_space({"a0", "b0"}, shared_layers(32, folder_data))),
            (Counts{.spaces = 1, .folders = 64, .skipped = 2 + 4 * 31 - 64}));
  constexpr int layers = 20000;
  EXPECT_EQ(converted_counts(one_space({"a0", "b0"}, shared_layers(layers, folder_data))),
            (Counts{.spaces = 1, .folders = 64, .skipped = 2 + 4 * (layers - 1) - 64}));
}

// Many items, each id given twice: every id is found, always the first item with it, and the ids no item has
// are skipped, whatever the table's size and however its slots fill.
TEST(ParseLarge, ManyItemsFoundByIdFirstOneWins) {
  constexpr int count = 50000;
  std::string items = R"({"id":"p","childrenIds":[)";
  for (int i = 0; i < count; ++i) items += (i > 0 ? ",\"" : "\"") + id('t', i) + '"';
  for (int i = 0; i < 10; ++i) items += ",\"" + id('m', i) + '"';
  items += "]}";
  for (int i = 0; i < count; ++i) {
    items += R"(,{"id":")" + id('t', i) + R"(","data":{"tab":{"savedURL":"https://first.example/"}}})";
    items += R"(,{"id":")" + id('t', i) + R"(","data":{"tab":{"savedURL":"https://second.example/"}}})";
  }
  const std::string document =
      R"({"version":1,"sidebar":{"containers":[{"spaces":[{"containerIDs":["pinned","p"]}],)"
      R"("items":[)" +
      items + "]}]}}";
  const auto parsed = arc::parse(document);
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  EXPECT_EQ(counts_of(parsed.value()), (Counts{.spaces = 1, .pinned_tabs = count, .skipped = 10}));
  const auto& pinned = parsed.value().file.spaces.at(0).pinned;
  ASSERT_EQ(pinned.size(), std::size_t{count});
  for (const file::Item& item : pinned) {
    ASSERT_EQ(std::get<file::Tab>(item.kind).url, "https://first.example/");
  }
}

}  // namespace
}  // namespace tavolin::import::test_support
