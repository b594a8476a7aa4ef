// Reading a saved export file back: whatever to_json writes reads back as the same model, and a file that is
// not an export file is refused with one text that names the fault and where it is.

#include "core/import/export_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/import/parse.h"
#include "core/import/to_json.h"

namespace tavolin::import::file {
namespace {

// Checks read_export in three ways. Two fixture sidebars go through arc::parse, to_json and
// read_export and must come out as the model that went in; a handwritten file in another layout
// must equal a model built in place; and a table of faulty inputs must each give an exact error
// text, through the Refuses fixture. sidebar_bytes loads a fixture unaltered from the directory in
// the TAVOLIN_FIXTURES macro.
std::string sidebar_bytes(const std::string& folder) {
  std::ifstream in(std::string(TAVOLIN_FIXTURES) + "/" + folder + "/StorableSidebar.json", std::ios::binary);
  // EXPECT, because the ASSERT macros leave with a plain return and so compile only in a void
  // function. After a failed open the iterators are at end of file at once, and the caller gets an
  // empty string.
  EXPECT_TRUE(in.is_open()) << folder;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExportReader, ReadsBackWhatTheWriterWrote) {
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    // Puts the fixture's name on each failure in this round. The ASSERTs below leave the whole
    // test, so a failure with the first fixture means the second isn't tried.
    SCOPED_TRACE(name);
    const auto parsed = arc::parse(sidebar_bytes(name));
    ASSERT_TRUE(parsed.ok());
    const std::string bytes = to_json(parsed.value().file);
    const auto read = read_export(bytes);
    ASSERT_TRUE(read.ok()) << read.error().text;
    EXPECT_EQ(read.value(), parsed.value().file);
  }
}

// Members in another order, unknown members, escapes and whitespace are all fine: the reader reads JSON, not
// one layout.
TEST(ExportReader, ReadsAnyLayoutOfTheSameContent) {
  // The format comes last and favorites before spaces, so nothing may depend on meeting the format
  // first. The raw literal keeps the backslashes, so it is the reader that must join the pair
  // d83c, dfe1 into U+1F3E1, the house in the expected model.
  const auto read = read_export(
      R"( {"favorites":[{"items":[{"url":"https://f.example/","title":"F","type":"tab"}],"profile":2}],
           "spaces":[{"pinned":[{"items":[],"type":"folder","note":{"x":[1]}}],"profile":0,"emoji":"\ud83c\udfe1"}],
           "future":null,"source":"arc","version":1,"format":"tavolin-sidebar"} )");
  ASSERT_TRUE(read.ok()) << read.error().text;
  // The absent name and folder title are expected as nullopt, not as empty texts. Profile 2 has
  // favourites but no space, which the reader accepts.
  const SidebarFile expected("arc", {Space{std::nullopt, "🏡", 0, {Item{Folder{std::nullopt, {}}}}}},
                             {FavoriteGroup{2, {Item{Tab{"F", "https://f.example/"}}}}});
  EXPECT_EQ(read.value(), expected);
}

struct Refusal {
  const char* name;
  // A view of a string literal, which lives as long as the program, so copies of the row stay
  // valid.
  std::string_view bytes;
  std::string_view text;

  friend std::ostream& operator<<(std::ostream& os, const Refusal& row) { return os << row.name; }
};

class Refuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithThisText) {
  const Refusal& row = GetParam();
  const auto read = read_export(row.bytes);
  // ASSERT, since the next line reads the error, which is there only after a refusal.
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().text, row.text);
}

// A macro, so that the literal can be pasted between its neighbours at compile time. It is 60
// characters long: after the opening brace the next member starts at column 62, and a change of
// length moves the expected column of the rows that use it.
#define HEAD R"("format": "tavolin-sidebar", "version": 1, "source": "arc", )"

// Columns count from 1. A value of the wrong kind is reported at its first character, a missing
// member at the closing brace of its object, and a repeated member at the closing quote of its
// second name. With HEAD, "spaces" fills columns 62 to 69, so its value starts at 72.
std::vector<Refusal> refusals() {
  // A syntax fault outranks a fault of shape found earlier: [1, 2, x] is already no object at
  // column 1, yet it is refused as not JSON at column 8, where the x stands.
  return {
      {"empty", "", "not JSON (line 1, column 0)"},
      {"not_json", "{\"format\": tavolin}", "not JSON (line 1, column 13)"},
      {"shape_fault_before_a_syntax_fault", "[1, 2, x]", "not JSON (line 1, column 8)"},
      {"trailing_content", "{" HEAD "\"spaces\": [], \"favorites\": []} {}", "not JSON (line 1, column 93)"},
      {"not_an_object", "[]", "not a tavolin-sidebar file: it isn't an object (line 1, column 1)"},
      {"an_arc_sidebar", R"({"sidebar": {"containers": []}, "version": 1})",
       "not a tavolin-sidebar file: it has no format (line 1, column 45)"},
      {"another_format", R"({"format": "other", "version": 1})",
       "not a tavolin-sidebar file: its format isn't \"tavolin-sidebar\" (line 1, column 12)"},
      {"format_not_text", R"({"format": 1})",
       "not a tavolin-sidebar file: format isn't a text (line 1, column 12)"},
      {"later_version", R"({"format": "tavolin-sidebar", "version": 2})",
       "version 2 isn't supported (line 1, column 42)"},
      {"fractional_version", R"({"format": "tavolin-sidebar", "version": 1.0})",
       "version isn't a whole number (line 1, column 42)"},
      {"no_favorites", "{" HEAD "\"spaces\": []}", "the file has no favorites (line 1, column 74)"},
      {"repeated_member", "{" HEAD "\"source\": \"arc\"}", "source is repeated (line 1, column 69)"},
      {"spaces_not_a_list", "{" HEAD "\"spaces\": {}}", "spaces isn't a list (line 1, column 72)"},
      {"space_not_an_object", "{" HEAD "\"spaces\": [null]}", "a space isn't an object (line 1, column 73)"},
      {"null_name", "{" HEAD "\"spaces\": [{\"name\": null}]}", "name isn't a text (line 1, column 82)"},
      {"space_without_pinned", "{" HEAD "\"spaces\": [{\"profile\": 0}]}",
       "a space has no pinned (line 1, column 86)"},
      {"negative_profile", "{" HEAD "\"spaces\": [{\"profile\": -1}]}",
       "profile isn't a whole number from 0 to 4294967295 (line 1, column 85)"},
      {"profile_beyond_32_bits", "{" HEAD "\"spaces\": [{\"profile\": 4294967296}]}",
       "profile isn't a whole number from 0 to 4294967295 (line 1, column 85)"},
      {"unknown_item_type", "{" HEAD "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"note\"}]}]}",
       "type isn't \"tab\" or \"folder\" (line 1, column 108)"},
      {"tab_without_url",
       "{" HEAD "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"tab\", \"title\": \"\"}]}]}",
       "a tab has no url (line 1, column 126)"},
      {"tab_with_items",
       "{" HEAD "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"tab\", \"title\": \"\", \"url\": "
       "\"u\", \"items\": "
       "[]}]}]}",
       "a tab has items (line 1, column 151)"},
      {"folder_without_items",
       "{" HEAD "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"folder\"}]}]}",
       "a folder has no items (line 1, column 116)"},
      {"nested_item_fault",
       "{" HEAD
       "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"folder\", \"items\": [{\"type\": \"tab\", "
       "\"title\": 5}]}]}]}",
       "title isn't a text (line 1, column 153)"},
      {"second_group_of_a_profile",
       "{" HEAD
       "\"spaces\": [], \"favorites\": [{\"profile\": 1, \"items\": []}, {\"profile\": 1, \"items\": []}]}",
       "profile 1 has a second favourites group (line 1, column 131)"},
      {"title_not_utf8", "{" HEAD "\"spaces\": [{\"name\": \"\xff\"}]}", "not JSON (line 1, column 83)"},
      // After a fault of shape the rest is checked as a skipped value would be: for its syntax, not for
      // UTF-8.
      {"shape_fault_then_bad_utf8", "{" HEAD "\"spaces\": 5, \"favorites\": [\"\xff\"]}",
       "spaces isn't a list (line 1, column 72)"},
      {"shape_fault_then_syntax_fault", "{" HEAD "\"spaces\": 5, \"favorites\": [1,]}",
       "not JSON (line 1, column 91)"},
      {"repeated_member_holding_no_json", "{" HEAD "\"source\": [1,], \"spaces\": [], \"favorites\": []}",
       "not JSON (line 1, column 75)"},
      {"second_group_then_a_lone_surrogate_skipped",
       "{" HEAD "\"spaces\": [], \"favorites\": [{\"profile\": 1, \"items\": []}, {\"profile\": 1, "
       "\"items\": [], \"x\": "
       "\"\\udc00\"}]}",
       "profile 1 has a second favourites group (line 1, column 131)"},
      {"lone_surrogate_in_a_title_before_a_shape_fault",
       "{" HEAD "\"spaces\": [{\"profile\": 0, \"pinned\": [{\"type\": \"tab\", \"title\": \"\\ud800\\\"\", "
       "\"url\": 5}]}], "
       "\"favorites\": []}",
       "not JSON (line 1, column 132)"},
  };
}

#undef HEAD

// The row's name becomes the test's name, so it must be unique in this table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Refuses, ::testing::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<Refusal>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tavolin::import::file
