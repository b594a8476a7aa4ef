// The fuzzers' own checks, shown to bite: an export check that passed everything, or a position check that
// let every position through, would make the fuzzers report nothing while proving nothing.

#include "fuzz/differential.h"

#include "fuzz/export_check.h"

#include "core/import/parse.h"
#include "core/import/sidebar_file.h"
#include "core/import/to_json.h"
#include "core/json/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolin_fuzz {
namespace {

// Feeds export_fault and position_fits inputs whose right answers are known, so that a check that
// is too lax or too strict fails here. The export tests render sound_file() with bytes_of and pair
// it with sound_counts; that pair must pass, which lets a tampered row put its refusal down to the
// one thing it changed. tamperings() holds the recipes, and ExportCheckRefuses runs each and looks
// for the expected words in the fault. The position tests need no model, only a short text, a
// line, a column and the expected answer.
template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

namespace file = tavolin::import::file;

file::Item tab(std::string title, std::string url) {
  return file::Item{file::Tab{std::move(title), std::move(url)}};
}

file::Item folder(std::optional<std::string> title, std::vector<file::Item> items) {
  return file::Item{file::Folder{std::move(title), std::move(items)}};
}

// A sound file: two spaces, a folder, and favourites for two profiles.
file::SidebarFile sound_file() {
  std::vector<file::Space> spaces;
  spaces.push_back(
      file::Space{"Work",
                  "\xf0\x9f\x9a\x80",
                  0,
                  {tab("A \"quoted\" \\ title\t\x1f", "https://a.example/x"),
                   folder("Reading", {tab("", "HTTP://B.EXAMPLE/"), folder(std::nullopt, {})})}});
  spaces.push_back(file::Space{std::nullopt, std::nullopt, 1, {}});
  std::vector<file::FavoriteGroup> groups;
  groups.push_back(file::FavoriteGroup{0, {tab("Fav", "https://c.example/")}});
  // Groups may skip a profile where spaces may not: 2 follows 0 here and no space uses it. They
  // still have to ascend.
  groups.push_back(file::FavoriteGroup{2, {folder("F", {tab("G", "http://d.example/")})}});
  return file::SidebarFile("arc", std::move(spaces), std::move(groups));
}

// Counted by hand from sound_file(), and to be kept in step with it. The folders are Reading, the
// untitled one inside it and F; the favourites are Fav and G, since a tab inside a favourites
// folder counts too.
constexpr ExportCounts sound_counts{.spaces = 2, .pinned_tabs = 2, .folders = 3, .favorites = 2};

std::string bytes_of(const file::SidebarFile& sidebar) {
  return file::to_json(sidebar);
}

// Changes the first match only. When the piece isn't found the text comes back as it was, and the
// refusal test then fails because the sound file has no fault.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ExportCheck, PassesASoundExport) {
  simdjson::dom::parser parser;
  EXPECT_EQ(export_fault(bytes_of(sound_file()), sound_counts, parser), std::nullopt);
}

// Both the model and the counts come from the importer here, so this catches a check that is
// stricter than what parse really yields. T is listed under both P and F, and the counts have to
// match the file on that too.
TEST(ExportCheck, PassesTheExportOfARealSidebar) {
  const auto parsed = tavolin::import::arc::parse(
      R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "S", "containerIDs": ["pinned", "P"]}],)"
      R"( "items": [{"id": "P", "childrenIds": ["T", "F"]}, {"id": "T", "data": {"tab": {"savedURL": "https://t/"}}},)"
      R"( {"id": "F", "title": "Folder", "data": {"list": {}}, "childrenIds": ["T"]}]}]}})");
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  const auto& p = parsed.value();
  simdjson::dom::parser parser;
  EXPECT_EQ(export_fault(bytes_of(p.file), {p.spaces, p.pinned_tabs, p.folders, p.favorites}, parser),
            std::nullopt);
}

struct Tampering {
  // Becomes part of the test's name through row_name, so GoogleTest needs it to be unique and made
  // of letters, digits and underscores.
  const char* name;
  std::function<std::string()> bytes;
  ExportCounts counts;
  std::string_view fault;  // a piece of the fault's description
};

void PrintTo(const Tampering& row, std::ostream* os) {
  *os << row.name;
}

class ExportCheckRefuses : public ::testing::TestWithParam<Tampering> {};

TEST_P(ExportCheckRefuses, ThisTampering) {
  const Tampering& row = GetParam();
  simdjson::dom::parser parser;
  const std::optional<std::string> fault = export_fault(row.bytes(), row.counts, parser);
  ASSERT_TRUE(fault.has_value());
  // Accepting just any fault would let a row pass for the wrong reason, such as a miscount
  // standing in for a depth limit that never fires.
  EXPECT_NE(fault->find(row.fault), std::string::npos) << *fault;
}

// Each row spoils the sound file in one way: in its bytes, in its model (rendered by the real writer), or in
// the counts reported beside it.
std::vector<Tampering> tamperings() {
  // Returns a recipe that runs inside the test and spoils a fresh sound file on each call, so no
  // row sees another's change. The change is captured by value because the recipe outlives this
  // call.
  const auto model = [](std::function<void(file::SidebarFile&)> spoil) {
    return [spoil] {
      file::SidebarFile sidebar = sound_file();
      spoil(sidebar);
      return bytes_of(sidebar);
    };
  };
  const auto text = [](std::string_view from, std::string_view to) {
    return [from, to] { return replaced(bytes_of(sound_file()), from, to); };
  };
  const auto counts = [](auto change) {
    ExportCounts c = sound_counts;
    change(c);
    return c;
  };
  return {
      {"not_json", text("{", "{{"), sound_counts, "isn't JSON"},
      {"final_line_feed", [] { return bytes_of(sound_file()) + "\n"; }, sound_counts, "layout"},
      {"tab_for_indent", text("\n  \"format\"", "\n\t\"format\""), sound_counts, "layout"},
      {"escaped_slash", text("a.example/x", "a.example\\/x"), sound_counts, "layout"},
      {"unicode_escape", text("\\u001f", "\\u001F"), sound_counts, "layout"},
      {"space_after_key", text("\"source\": ", "\"source\" : "), sound_counts, "layout"},
      {"negative_profile", text("\"profile\": 1", "\"profile\": -1"), sound_counts, "layout"},
      {"fraction_version", text("\"version\": 1", "\"version\": 1.0"), sound_counts, "layout"},
      {"other_version", text("\"version\": 1", "\"version\": 2"), sound_counts, "version"},
      {"other_format", text("tavolin-sidebar", "tavolin-sidebars"), sound_counts, "format"},
      {"renamed_member", text("\"source\"", "\"origin\""), sound_counts, "out of place"},
      {"unknown_item_type", text("\"type\": \"tab\"", "\"type\": \"link\""), sound_counts, "type"},
      {"empty_space_name", model([](auto& f) { f.spaces[0].name = ""; }), sound_counts, "name"},
      {"empty_emoji", model([](auto& f) { f.spaces[0].emoji = ""; }), sound_counts, "emoji"},
      {"profile_skips_ahead", model([](auto& f) { f.spaces[1].profile = 2; }), sound_counts, "skips ahead"},
      {"empty_favorites_group", model([](auto& f) { f.favorites[1].items.clear(); }), counts([](auto& c) {
         // Clearing the second group removes folder F and its tab G, so favourites go from 2 to 1
         // and folders from 3 to 2. With the counts corrected, the empty group is the only fault
         // left.
         c.favorites = 1;
         c.folders = 2;
       }),
       "empty favourites group"},
      {"groups_out_of_order", model([](auto& f) { std::swap(f.favorites[0], f.favorites[1]); }), sound_counts,
       "ascending"},
      {"groups_sharing_a_profile", model([](auto& f) { f.favorites[1].profile = 0; }), sound_counts,
       "ascending"},
      {"not_a_web_address", model([](auto& f) { f.favorites[0].items[0] = tab("Fav", "ftp://c.example/"); }),
       sound_counts, "web address"},
      {"bare_scheme", model([](auto& f) { f.favorites[0].items[0] = tab("Fav", "https://"); }), sound_counts,
       "web address"},
      {"empty_folder_title",
       model([](auto& f) { f.favorites[1].items[0] = folder("", {tab("G", "http://d/")}); }), sound_counts,
       "folder's title"},
      {"folders_33_deep", model([](auto& f) {
         file::Item item = folder(std::nullopt, {});
         // The innermost folder plus 32 wrappings makes 33 levels, one over the limit. The row
         // raises the folder count by the same 33, so that depth and not a miscount is reported.
         for (int i = 0; i < 32; ++i) item = folder(std::nullopt, {std::move(item)});
         f.spaces[1].pinned.push_back(std::move(item));
       }),
       counts([](auto& c) { c.folders += 33; }), "deeper than 32"},
      {"spaces_miscounted", [] { return bytes_of(sound_file()); }, counts([](auto& c) { ++c.spaces; }),
       "spaces"},
      {"pinned_tabs_miscounted", [] { return bytes_of(sound_file()); },
       counts([](auto& c) { --c.pinned_tabs; }), "pinned tabs"},
      {"folders_miscounted", [] { return bytes_of(sound_file()); }, counts([](auto& c) { ++c.folders; }),
       "folders"},
      {"favorites_miscounted", [] { return bytes_of(sound_file()); },
       counts([](auto& c) { c.favorites = 0; }), "favourites"},
  };
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportCheckRefuses, ::testing::ValuesIn(tamperings()), row_name<Tampering>);

struct Position {
  const char* name;
  std::string_view text;
  std::size_t line;
  std::size_t column;
  bool fits;
};

void PrintTo(const Position& row, std::ostream* os) {
  *os << row.name;
}

class PositionFits : public ::testing::TestWithParam<Position> {};

TEST_P(PositionFits, OrNot) {
  const Position& row = GetParam();
  const tavolin::json::Failure failure{tavolin::json::FailureKind::syntax, row.line,
                                              row.column};
  EXPECT_EQ(position_fits(row.text, failure), row.fits);
}

INSTANTIATE_TEST_SUITE_P(Rows, PositionFits,
                         ::testing::Values(Position{"empty_text_start", "", 1, 0, true},
                                           Position{"empty_text_column_1", "", 1, 1, false},
                                           Position{"line_0", "abc", 0, 1, false},
                                           Position{"last_byte", "abc", 1, 3, true},
                                           Position{"past_the_end", "abc", 1, 4, false},
                                           Position{"column_0_inside_line", "abc", 1, 0, false},
                                           Position{"missing_line", "abc", 2, 1, false},
                                           Position{"on_the_line_feed", "ab\ncd", 1, 3, true},
                                           Position{"beyond_the_line_feed", "ab\ncd", 1, 4, false},
                                           Position{"second_line", "ab\ncd", 2, 2, true},
                                           Position{"second_line_past_the_end", "ab\ncd", 2, 3, false},
                                           Position{"after_final_line_feed", "ab\n", 2, 0, true},
                                           Position{"column_0_of_a_line_with_bytes", "ab\ncd", 2, 0, false}),
                         row_name<Position>);

}  // namespace
}  // namespace tavolin_fuzz
