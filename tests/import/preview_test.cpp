// What a preview tells of the entries an export leaves out (where each stood and why), and each space's
// unpinned section: both from the same walk as the export, which they leave exactly as it was.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "tests/import/sidebar_document.h"

namespace tavolin::import::arc {
namespace {

using namespace tavolin::import::test_support;

// "place › inner place: entry - reason" for each entry, in the walk's order; a reason by its case, with what
// it quotes (the front ends' words for them are tested with the front ends).
std::string reason_of(const boundary::LeftOutReason& reason, const boundary::LeftOutItem* item) {
  namespace why = boundary::left_out_reason;
  // The strings are picked by the variant's index, so they stand in the order of LeftOutReason's
  // alternatives. A reason added to or moved within that variant needs its string at the same
  // position here, or the rows below would be told a wrong word.
  static constexpr const char* codes[] = {"noItem",           "listedAgain", "noAddress",     "notWebAddress",
                                          "notExported",      "noData",      "noKind",        "folderTooDeep",
                                          "splitViewTooDeep", "insideTab",   "insideLeftOut", "noContainer",
                                          "containerTaken"};
  std::string code = codes[reason.index()];
  // This reads through item, which told() passes as null for an entry with entry.item 0; a
  // NotExported entry therefore has to name its item.
  if (std::holds_alternative<why::NotExported>(reason)) code += "(" + item->kind + ")";
  // The limit that was reached is part of the text, so a folder below 32 opened levels reads
  // "folderTooDeep(32)".
  if (const auto* deep = std::get_if<why::FolderTooDeep>(&reason))
    code += "(" + std::to_string(deep->levels) + ")";
  return code;
}

// Turns the list's index links back into readable lines. entry.place counts from 0, while a
// place's parent and an entry's item count from 1 and keep 0 for "none"; mixing the two up would
// shift a name to its neighbour.
std::vector<std::string> told(const LeftOutList& list) {
  std::vector<std::string> lines;
  for (const boundary::LeftOut& entry : list.entries) {
    std::string place = list.places.at(entry.place).name;
    // Climbs from the innermost place to the outermost, putting each parent's name in front. With
    // places {"Work", parent 0} and {"Projects", parent 1}, an entry at place 1 starts as
    // "Projects", then takes places[0] and becomes "Work › Projects", where parent 0 ends the
    // loop.
    for (std::uint32_t up = list.places[entry.place].parent; up != 0; up = list.places.at(up - 1).parent)
      place = list.places[up - 1].name + " \u203A " + place;
    // A null item means that no item has the listed id, so only the id's text can be told.
    const boundary::LeftOutItem* item = entry.item == 0 ? nullptr : &list.items.at(entry.item - 1);
    // These two reasons concern a space's whole pinned container and not one entry in it, hence
    // "section p" where other lines say "id p".
    const bool section = std::holds_alternative<boundary::left_out_reason::NoContainer>(entry.reason) ||
                         std::holds_alternative<boundary::left_out_reason::ContainerTaken>(entry.reason);
    // Unknown ids lie end to end in one string, without separators, and each entry holds its
    // slice. In "ghost0ghost1", start 6 and length 6 give "ghost1".
    const std::string id =
        item != nullptr ? item->id : list.unknown_ids.substr(entry.idStart, entry.idLength);
    // The later assignments win: a title is preferred to an address, and an address to the id. A
    // tab made by tab() has no title and so shows as its address, an untitled note as "id n".
    std::string name = (section ? "section " : "id ") + id;
    if (item != nullptr && !item->url.empty()) name = item->url;
    if (item != nullptr && !item->title.empty()) name = item->title;
    lines.push_back(place + ": " + name + " - " + reason_of(entry.reason, item));
  }
  return lines;
}

std::vector<std::string> told(const std::vector<boundary::PreviewNote>& notes) {
  std::vector<std::string> lines;
  for (const boundary::PreviewNote& note : notes) {
    if (const auto* space = std::get_if<boundary::preview_note::NoPinnedSection>(&note)) {
      lines.push_back("noPinnedSection(" + space->space + ")");
    } else {
      // std::get throws if the note is neither of the two kinds, so a new kind of note fails the
      // test instead of being passed over.
      const auto& favorites = std::get<boundary::preview_note::FavoritesOfNoSpace>(note);
      lines.push_back("favoritesOfNoSpace(" + std::to_string(favorites.profile) + ")");
    }
  }
  return lines;
}

// Parses with the preview on. A failure is recorded with the parser's text and an empty result is
// returned, since ASSERT_TRUE cannot be used in a function that returns a value.
Parsed previewed(const std::string& document, bool unpinned = false) {
  auto parsed = parse(document, ParseOptions{.unpinned = unpinned, .preview = true});
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().text);
  return parsed ? std::move(parsed).value() : Parsed{file::SidebarFile("arc", {}, {})};
}

// Like pinning(), but with a title, so that a test can tell from the place's name which space an
// entry stood in. The title goes into the JSON unescaped.
std::string titled_space(std::string_view title, std::string_view pinned) {
  return R"({"title":)" + quoted(title) + R"(,"containerIDs":["pinned",)" + quoted(pinned) + "]}";
}

// Folders nested one inside the other, `depth` of them, the innermost holding one tab.
std::string nested_folders(int depth) {
  // Each folder lists only the next one, and the last lists "t": depth 33 gives f0 to f32, with
  // the tab inside f32.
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
  // Folders f0 to f31 are the 32 opened ones and, having no title, all read "untitled folder". The
  // separator must be the one told() writes.
  std::string place = "untitled space";
  for (int level = 0; level < 32; ++level) place += " \u203A untitled folder";
  return place;
}

// Each row is a whole document and the exact lines expected for it, in order, so an extra entry
// fails a row just as a missing one does.
TEST(Preview, EveryReasonAnEntryIsLeftOut) {
  struct Row {
    const char* name;
    std::string document;
    std::vector<std::string> left_out;
  };
  // Spaces made by one_space() have no title, hence "untitled space". What lies under a tab or a
  // left-out item gets an entry of its own, with that parent as its place, and the parent's reason
  // goes before its own: "v" has no item, yet it is told as insideLeftOut and not as noItem.
  const std::vector<Row> rows = {
      {"an id no item has", one_space({"ghost"}, ""), {"untitled space: id ghost - noItem"}},
      {"an item listed twice",
       one_space({"t", "t"}, tab("t", "https://a.example")),
       {"untitled space: https://a.example - listedAgain"}},
      {"an item without data",
       one_space({"x"}, R"({"id":"x","title":"Bare"})"),
       {"untitled space: Bare - noData"}},
      {"an arc address",
       one_space({"t"}, tab("t", "arc://settings")),
       {"untitled space: arc://settings - notWebAddress"}},
      {"a file address",
       one_space({"t"}, tab("t", "file:///home/me/notes.txt")),
       {"untitled space: file:///home/me/notes.txt - notWebAddress"}},
      {"an address without a scheme",
       one_space({"t"}, tab("t", "about:blank")),
       {"untitled space: about:blank - notWebAddress"}},
      {"no address",
       one_space({"t"}, R"({"id":"t","title":"Empty","data":{"tab":{}}})"),
       {"untitled space: Empty - noAddress"}},
      {"a note",
       one_space({"n"}, R"({"id":"n","title":"Groceries","data":{"note":{"text":"milk"}}})"),
       {"untitled space: Groceries - notExported(note)"}},
      {"an easel",
       one_space({"e"}, R"({"id":"e","data":{"easel":{}}})"),
       {"untitled space: id e - notExported(easel)"}},
      {"data naming no kind", one_space({"d"}, R"({"id":"d","data":{}})"), {"untitled space: id d - noKind"}},
      {"children of a tab",
       one_space({"t"},
                 join({R"({"id":"t","childrenIds":["u"],"data":{"tab":{"savedURL":"https://t.example"}}})",
                       tab("u", "https://u.example")})),
       {"untitled space \u203A https://t.example: https://u.example - insideTab"}},
      {"children of an item left out",
       one_space({"n"}, join({R"({"id":"n","childrenIds":["u","v"],"data":{"note":{}}})",
                              tab("u", "https://u.example")})),
       {"untitled space: id n - notExported(note)",
        "untitled space \u203A id n: https://u.example - insideLeftOut",
        "untitled space \u203A id n: id v - insideLeftOut"}},
      {"a folder nested too deep",
       one_space({"f0"}, nested_folders(33)),
       {deepest_place() + ": id f32 - folderTooDeep(32)",
        deepest_place() + " \u203A id f32: https://deep.example - insideLeftOut"}},
      {"a pinned container no item has",
       sidebar(titled_space("Work", "missing"), ""),
       {"Work: section missing - noContainer"}},
      {"a container two spaces share",
       sidebar(join({titled_space("Work", "p"), titled_space("Home", "p")}), container("p", {})),
       {"Home: section p - containerTaken"}},
      {"where it stood, by name",
       sidebar(titled_space("Work", "p"),
               join({container("p", {"f"}),
                     R"({"id":"f","title":"Projects","childrenIds":["g"],"data":{"list":{}}})"})),
       {"Work \u203A Projects: id g - noItem"}},
      {"favourites",
       sidebar("", container("fav", {"x"}), R"([{"default":true},"fav"])"),
       {"Favourites: id x - noItem"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Parsed parsed = previewed(row.document);
    EXPECT_EQ(told(parsed.left_out), row.left_out);
    // Entries and the skipped count must agree one to one. This holds here because these previews
    // do not ask for the unpinned sections, whose skipped entries are counted apart.
    EXPECT_EQ(parsed.left_out.entries.size(), parsed.skipped);
  }
}

// A long name listed many times, and many ids no item has: each place and item is told once, each unknown id
// once per listing, so what a preview holds grows with the document alone.
TEST(Preview, EachPlaceAndItemIsToldOnce) {
  // The same long text names both the space and the note, so a copy of it per entry would show as
  // more than one place or item.
  const std::string long_title(10000, 'L');
  std::string listed;  // the pinned container's childrenIds
  for (int i = 0; i < 200; ++i) listed += R"("n",)";
  // The ghosts come last and close the list, so the last of them takes no comma.
  for (int i = 0; i < 100; ++i) listed += "\"ghost" + std::to_string(i) + (i < 99 ? "\"," : "\"");
  const Parsed parsed =
      previewed(sidebar(titled_space(long_title, "p"),
                        R"({"id":"p","childrenIds":[)" + listed + R"(],"data":{"itemContainer":{}}},)" +
                            R"({"id":"n","title":")" + long_title + R"(","data":{"note":{}}})"));
  // 200 listings of "n" and 100 unknown ids make 300. The first "n" is left out as a note, the
  // other 199 as listed again.
  EXPECT_EQ(parsed.skipped, 300u);
  ASSERT_EQ(parsed.left_out.entries.size(), 300u);
  EXPECT_EQ(parsed.left_out.places.size(), 1u);
  EXPECT_EQ(parsed.left_out.items.size(), 1u);
  std::string unknown;
  for (int i = 0; i < 100; ++i) unknown += "ghost" + std::to_string(i);
  // The ids are joined in listing order with nothing between them: 10 of 6 characters and 90 of 7,
  // 690 in all.
  EXPECT_EQ(parsed.left_out.unknown_ids, unknown);
  // Entries 1 and 299 are the second listing of "n" and the last ghost; both must still find the
  // shared long name through their indexes.
  EXPECT_EQ(told(parsed.left_out)[1], long_title + ": " + long_title + " - listedAgain");
  EXPECT_EQ(told(parsed.left_out)[299], long_title + ": id ghost99 - noItem");
}

TEST(Preview, SectionsWithNothingToLeaveOutAreNoted) {
  // The only space names its pinned container under another label: the export is empty, and the preview says
  // why instead of nothing.
  const Parsed misnamed =
      previewed(sidebar(R"({"title":"Work","containerIDs":["pined","p"]})", container("p", {"t"})));
  // Container "p" lists a "t" that no item has. Had the walk entered "p", that would be an entry,
  // so an empty list shows that the section was never reached.
  EXPECT_TRUE(misnamed.left_out.entries.empty());
  EXPECT_EQ(told(misnamed.notes), std::vector<std::string>{"noPinnedSection(Work)"});
  const Parsed orphan_favourites =
      previewed(sidebar(R"({"profile":{"default":true},"containerIDs":["pinned","p"]})",
                        join({container("p", {}), container("fav", {"t"}), tab("t", "https://fav.example")}),
                        R"([{"custom":{"_0":{"directoryBasename":"Profile 9"}}},"fav"])"));
  // The only space uses the default profile, number 0. The favourites belong to the first named
  // profile, number 1, which no space has. The space does name a pinned section, so no second note
  // appears.
  EXPECT_EQ(told(orphan_favourites.notes), std::vector<std::string>{"favoritesOfNoSpace(1)"});
}

TEST(Preview, LeavesTheExportAsItIs) {
  // One tab that is exported, one unknown id and one note: the two runs have both something to
  // write and something to skip, so the comparisons are not between empty results.
  const std::string document = one_space(
      {"t", "ghost", "n"}, join({tab("t", "https://a.example"), R"({"id":"n","data":{"note":{}}})"}));
  const auto plain = parse(document);
  const auto preview = parse(document, ParseOptions{.unpinned = true, .preview = true});
  ASSERT_TRUE(plain && preview);
  EXPECT_EQ(file::to_json(preview.value().file), file::to_json(plain.value().file));
  EXPECT_EQ(preview.value().skipped, plain.value().skipped);
  // Without the preview option the skipped entries are only counted, and no list of them is built.
  EXPECT_TRUE(plain.value().left_out.entries.empty());
  EXPECT_TRUE(plain.value().left_out.places.empty());
}

TEST(Unpinned, EachSpacesUnpinnedSectionWalkedLast) {
  struct Row {
    const char* name;
    std::string space;
    // Counts the top level only: the tab "a" and the folder "f", but not the tab inside "f".
    std::size_t unpinned_items;
  };
  // The rows give the same two sections with plain labels and with marker objects, in either
  // order, because neither the spelling nor the position may change what is found.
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
    // There is one list per space even where no unpinned section is named; that list is then
    // empty.
    ASSERT_EQ(parsed.unpinned.size(), 1u);
    EXPECT_EQ(parsed.unpinned[0].size(), row.unpinned_items);
    // Unlike the list's size, the counts reach into folders: "a" and "b" make 2 tabs, "f" makes 1
    // folder.
    EXPECT_EQ(parsed.unpinned_counts.tabs, row.unpinned_items == 0 ? 0u : 2u);
    EXPECT_EQ(parsed.unpinned_counts.folders, row.unpinned_items == 0 ? 0u : 1u);
    // Tabs of the unpinned section must not be added to the pinned count, which stays at "t"
    // alone.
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
            std::vector<std::string>{"untitled space \u203A Unpinned tabs: https://a.example - listedAgain"});
}

TEST(Unpinned, ASpaceIsAPlaceOnlyWhenSomethingIsLeftOutInIt) {
  // Neither space names a pinned section; only the first leaves anything out of its unpinned one.
  const Parsed parsed = previewed(
      sidebar(join({R"({"title":"Work","containerIDs":["unpinned","u"]})",
                    R"({"title":"Home","containerIDs":["unpinned","v"]})"}),
              join({container("u", {"ghost"}), container("v", {"t"}), tab("t", "https://v.example")})),
      true);
  EXPECT_EQ(told(parsed.left_out), std::vector<std::string>{"Work \u203A Unpinned tabs: id ghost - noItem"});
  // The two places are "Work" and the "Unpinned tabs" inside it. "Home" adds none, as its only tab
  // is kept.
  EXPECT_EQ(parsed.left_out.places.size(), 2u);
  // What is skipped in an unpinned section goes into that section's own counts, so the export's
  // skipped count stays at 0 although the list has an entry.
  EXPECT_EQ(parsed.unpinned_counts.skipped, 1u);
  EXPECT_EQ(parsed.skipped, 0u);
}

}  // namespace
}  // namespace tavolin::import::arc
