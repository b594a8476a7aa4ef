// Our JSON reader against simdjson, repeatably: a table of hand-picked documents where readers tend to go
// wrong, each with the verdict our reader must reach, and a few thousand documents made by seeded mutation of
// the differential fuzzer's seeds. The comparison is the fuzzer's own (fuzz/differential.h).

#include "fuzz/differential.h"

#include "tests/differential/mutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory_resource>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolin_fuzz {
namespace {

// Runs documents through compare_readers, which reads each with our reader and with simdjson and
// reports whether they agree, differ for an accepted reason, or differ outright. The hand-picked
// rows state the expected agreement and are then read once more by our reader alone, because two
// readers can agree and both be wrong. The mutated documents have no expected verdict, so there
// the test demands only that no outright difference occurs, and counts the outcomes to show that
// accepting, refusing and explained differences were all exercised.
template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

using namespace std::string_literals;
using namespace std::string_view_literals;

// Repeats the opening and closing pieces around one inner text: two levels of "[" and "]" around
// nothing give [[]]. Arrays can have an empty inner text, but the object form needs a value there,
// since {"a":} isn't JSON.
std::string nested(std::size_t levels, std::string_view open, std::string_view inner,
                   std::string_view close) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < levels; ++i) text += close;
  return text;
}

// Lets a failed comparison print a word instead of a number. EXPECT_EQ compares two const char*
// values by address, so a match rests on equal agreements returning the same literal from here; a
// name built elsewhere with the same letters wouldn't do.
const char* agreement_name(Agreement agreement) {
  switch (agreement) {
    case Agreement::same:
      return "same";
    case Agreement::explained:
      return "explained";
    case Agreement::differ:
      return "differ";
  }
  return "?";
}

struct Document {
  const char* name;
  // Owns its bytes and may hold NUL. Rows with a NUL need the s suffix on the literal: without it
  // "[1]\0" would be cut to "[1]", a document that is accepted.
  std::string text;
  bool accepted;          // by our reader
  Agreement agreement;    // with simdjson
  // Looked for as a substring of the outcome's detail, so a reworded reason in the comparison has
  // to keep this piece.
  const char* exception;  // for an explained difference, a piece of the reason
};

void PrintTo(const Document& row, std::ostream* os) {
  *os << row.name;
}

constexpr bool accept = true;
constexpr bool refuse = false;
constexpr auto same = Agreement::same;
constexpr auto explained = Agreement::explained;

// The number rows sit on both sides of a limit. 18446744073709551615 is the largest unsigned
// 64-bit integer, and one more is still accepted by our reader but counts as an explained
// difference. A hundred digits fit a double's range, while four hundred don't and both refuse.
// Half the smallest subnormal is about 2.47e-324, so 2.4e-324 rounds to zero and 2.5e-324 rounds
// up to 5e-324. 9007199254740993.0 lies midway between two doubles and goes to the even one,
// 9007199254740992.
std::vector<Document> documents() {
  // The nesting rows at the end pin down three zones: at 127 levels both readers accept, at 128
  // ours refuses and the difference is explained, and at 1025 both refuse, so the agreement is
  // "same" again. Moving our reader's depth limit means moving the first two zones' rows with it.
  return {
      // Escapes
      {"escapes_simple", R"(["\"\\\/\b\f\n\r\t"])", accept, same, ""},
      {"escape_nul", R"("\u0000")", accept, same, ""},
      {"escape_hex_either_case", R"(["\u00E9\u00e9", "\uFFFF"])", accept, same, ""},
      {"escape_unknown_letter", R"("\x41")", refuse, same, ""},
      {"escape_single_quote", R"("\'")", refuse, same, ""},
      {"escape_short_hex", R"("\u12")", refuse, same, ""},
      {"escape_non_hex_digit", R"("\u12G4")", refuse, same, ""},
      {"escape_at_end_of_input", R"("\)", refuse, same, ""},
      {"escaped_key_repeats_plain_key", R"({"\u0061": 1, "a": 2})", accept, same, ""},
      // Surrogates
      {"surrogate_pair", R"("\ud83d\ude00")", accept, same, ""},
      {"surrogate_pair_highest", R"("\uDBFF\uDFFF")", accept, same, ""},
      {"surrogate_pair_lowest", R"("\uD800\uDC00")", accept, same, ""},
      {"lone_high_surrogate", R"("\ud800")", refuse, same, ""},
      {"lone_low_surrogate", R"("\udc00")", refuse, same, ""},
      {"high_surrogate_then_letter", R"("\ud800\u0041")", refuse, same, ""},
      {"high_surrogate_then_high", R"("\ud800\ud800")", refuse, same, ""},
      {"surrogates_reversed", R"("\udc00\ud800")", refuse, same, ""},
      {"high_surrogate_then_text", R"("\ud800abcdef")", refuse, same, ""},
      {"lone_surrogate_in_key", R"({"\ud800": 1})", refuse, same, ""},
      // Control bytes
      {"control_byte_in_string", "[\"a\x01z\"]", refuse, same, ""},
      {"unit_separator_in_string", "[\"\x1f\"]", refuse, same, ""},
      {"line_feed_in_string", "[\"a\nz\"]", refuse, same, ""},
      {"tab_in_string", "[\"a\tz\"]", refuse, same, ""},
      {"nul_in_string", "[\"a\0z\"]"s, refuse, same, ""},
      {"delete_in_string", "[\"\x7f\"]", accept, same, ""},
      {"nul_after_document", "[1]\0"s, refuse, same, ""},
      {"nul_alone", "\0"s, refuse, same, ""},
      {"control_byte_in_key", "{\"\x02\": 1}", refuse, same, ""},
      // Numbers at the edges
      {"zero", "0", accept, same, ""},
      {"minus_zero", "-0", accept, same, ""},
      {"minus_zero_fraction", "[-0.0, 0.0, -0e0, 0E+0]", accept, same, ""},
      {"signed_max", "9223372036854775807", accept, same, ""},
      {"signed_max_plus_one", "9223372036854775808", accept, same, ""},
      {"signed_min", "-9223372036854775808", accept, same, ""},
      {"unsigned_max", "18446744073709551615", accept, same, ""},
      {"unsigned_max_plus_one", "18446744073709551616", accept, explained, "64 bits"},
      {"signed_min_minus_one", "-9223372036854775809", accept, explained, "64 bits"},
      {"hundred_digit_integer", std::string(100, '7'), accept, explained, "64 bits"},
      {"big_integer_among_others", "[1, -2, 99999999999999999999, 3.5]", accept, explained, "64 bits"},
      {"integer_beyond_double", std::string(400, '9'), refuse, same, ""},
      {"double_max", "1.7976931348623157e308", accept, same, ""},
      {"double_max_rounded_down", "1.7976931348623158e308", accept, same, ""},
      {"double_overflow_by_rounding", "1.7976931348623159e308", refuse, same, ""},
      {"exponent_overflow", "1e309", refuse, same, ""},
      {"negative_exponent_overflow", "-1e309", refuse, same, ""},
      {"huge_exponent_on_zero", "0e999999999999", accept, same, ""},
      {"smallest_subnormal", "5e-324", accept, same, ""},
      {"below_half_smallest_subnormal", "2.4e-324", accept, same, ""},
      {"above_half_smallest_subnormal", "2.5e-324", accept, same, ""},
      {"largest_subnormal", "2.2250738585072009e-308", accept, same, ""},
      {"smallest_normal", "2.2250738585072014e-308", accept, same, ""},
      {"underflow_to_zero", "[1e-400, -1e-400]", accept, same, ""},
      {"long_mantissa", "3.14159265358979323846264338327950288419716939937510582097494459", accept, same, ""},
      {"long_mantissa_tiny", "0.0000000000000000000000000000000000000000000000000000000001e-300", accept,
       same, ""},
      {"halfway_rounds_to_even", "9007199254740993", accept, same, ""},
      {"halfway_fraction_rounds_to_even", "9007199254740993.0", accept, same, ""},
      {"exponent_signs", "[1E+2, 1e-2, 1E2, 0.5e1]", accept, same, ""},
      {"leading_zero", "01", refuse, same, ""},
      {"negative_leading_zero", "-01", refuse, same, ""},
      {"fraction_without_digits", "1.", refuse, same, ""},
      {"fraction_without_integer", ".5", refuse, same, ""},
      {"plus_sign", "+1", refuse, same, ""},
      {"minus_alone", "-", refuse, same, ""},
      {"exponent_without_digits", "1e", refuse, same, ""},
      {"exponent_sign_without_digits", "1e+", refuse, same, ""},
      {"double_minus", "--1", refuse, same, ""},
      {"hexadecimal", "0x10", refuse, same, ""},
      {"not_a_number", "NaN", refuse, same, ""},
      {"infinity", "[-Infinity]", refuse, same, ""},
      {"number_then_letter", "[1a]", refuse, same, ""},
      // UTF-8
      {"utf8_two_byte_lowest", "\"\xc2\x80\"", accept, same, ""},
      {"utf8_two_byte_highest", "\"\xdf\xbf\"", accept, same, ""},
      {"utf8_three_byte_lowest", "\"\xe0\xa0\x80\"", accept, same, ""},
      {"utf8_before_surrogates", "\"\xed\x9f\xbf\"", accept, same, ""},
      {"utf8_after_surrogates", "\"\xee\x80\x80\"", accept, same, ""},
      {"utf8_noncharacter", "\"\xef\xbf\xbe\"", accept, same, ""},
      {"utf8_four_byte_lowest", "\"\xf0\x90\x80\x80\"", accept, same, ""},
      {"utf8_highest_scalar", "\"\xf4\x8f\xbf\xbf\"", accept, same, ""},
      {"utf8_overlong_nul", "\"\xc0\x80\"", refuse, same, ""},
      {"utf8_overlong_two_byte", "\"\xc1\xbf\"", refuse, same, ""},
      {"utf8_overlong_three_byte", "\"\xe0\x9f\xbf\"", refuse, same, ""},
      {"utf8_overlong_four_byte", "\"\xf0\x8f\xbf\xbf\"", refuse, same, ""},
      {"utf8_high_surrogate", "\"\xed\xa0\x80\"", refuse, same, ""},
      {"utf8_low_surrogate", "\"\xed\xbf\xbf\"", refuse, same, ""},
      {"utf8_beyond_highest_scalar", "\"\xf4\x90\x80\x80\"", refuse, same, ""},
      {"utf8_lead_f5", "\"\xf5\x80\x80\x80\"", refuse, same, ""},
      {"utf8_five_byte_form", "\"\xf8\x88\x80\x80\x80\"", refuse, same, ""},
      {"utf8_lead_ff", "\"\xff\"", refuse, same, ""},
      {"utf8_lone_continuation", "\"\x80\"", refuse, same, ""},
      {"utf8_truncated_two_byte", "\"\xc3\"", refuse, same, ""},
      {"utf8_truncated_three_byte", "\"\xe2\x82\"", refuse, same, ""},
      {"utf8_truncated_four_byte", "\"\xf0\x9f\x98\"", refuse, same, ""},
      {"utf8_truncated_at_end_of_input", "\"\xf0\x9f", refuse, same, ""},
      {"utf8_bad_in_key", "{\"\xff\": 1}", refuse, same, ""},
      {"utf8_outside_strings", "[1]\xc3\xa9", refuse, same, ""},
      {"utf8_long_valid_run", "\"" + std::string(40, 'a') + "\xe2\x82\xac" + std::string(40, 'b') + "\"",
       accept, same, ""},
      {"utf8_bad_after_long_ascii_run", "\"" + std::string(40, 'a') + "\xe2\x28\xa1\"", refuse, same, ""},
      // Whitespace kinds
      {"whitespace_all_four", " \t\r\n[ 1 ,\t2\r,\n3 ] \n\r\t", accept, same, ""},
      {"form_feed", "\f[1]", refuse, same, ""},
      {"vertical_tab", "[1\v]", refuse, same, ""},
      {"no_break_space", "\xc2\xa0[1]", refuse, same, ""},
      {"line_separator", "[1]\xe2\x80\xa8", refuse, same, ""},
      {"only_whitespace", " \n\t\r ", refuse, same, ""},
      // Byte-order mark
      {"byte_order_mark", "\xef\xbb\xbf[1]", refuse, same, ""},
      {"byte_order_mark_inside_string", "\"\xef\xbb\xbf\"", accept, same, ""},
      // Trailing and missing commas
      {"trailing_comma_array", "[1, 2,]", refuse, same, ""},
      {"trailing_comma_object", R"({"a": 1,})", refuse, same, ""},
      {"comma_alone_in_array", "[,]", refuse, same, ""},
      {"comma_alone_in_object", "{,}", refuse, same, ""},
      {"double_comma", "[1,,2]", refuse, same, ""},
      {"missing_comma", "[1 2]", refuse, same, ""},
      {"leading_comma", "[,1]", refuse, same, ""},
      // Empty input and structure
      {"empty_input", "", refuse, same, ""},
      {"empty_containers", R"([{}, [], {"": []}])", accept, same, ""},
      {"scalar_documents", R"("text")", accept, same, ""},
      {"literals", "[true, false, null]", accept, same, ""},
      {"literal_truncated", "[tru]", refuse, same, ""},
      {"literal_too_long", "[nulll]", refuse, same, ""},
      {"literal_capitalised", "True", refuse, same, ""},
      {"two_documents", "{} {}", refuse, same, ""},
      {"extra_closing_bracket", "[1]]", refuse, same, ""},
      {"unclosed_array", "[1", refuse, same, ""},
      {"unclosed_string", R"(["abc)", refuse, same, ""},
      {"missing_colon", R"({"a" 1})", refuse, same, ""},
      {"missing_value", R"({"a":})", refuse, same, ""},
      {"number_as_key", "{1: 2}", refuse, same, ""},
      {"single_quotes", "['a']", refuse, same, ""},
      {"repeated_keys_last_wins", R"({"k": 1, "j": 2, "k": [3], "k": {"k": "last"}})", accept, same, ""},
      // Nesting
      {"arrays_127_deep", nested(127, "[", "", "]"), accept, same, ""},
      {"arrays_128_deep", nested(128, "[", "", "]"), refuse, explained, "128 levels"},
      {"objects_127_deep", nested(127, R"({"a":)", "1", "}"), accept, same, ""},
      {"objects_128_deep", nested(128, R"({"a":)", "1", "}"), refuse, explained, "128 levels"},
      {"arrays_1025_deep", nested(1025, "[", "", "]"), refuse, same, ""},
  };
}

class ReadsLikeSimdjson : public ::testing::TestWithParam<Document> {};

TEST_P(ReadsLikeSimdjson, WithThisVerdict) {
  const Document& row = GetParam();
  simdjson::dom::parser parser;
  const Outcome outcome = compare_readers(row.text, parser);
  EXPECT_EQ(agreement_name(outcome.agreement), agreement_name(row.agreement)) << outcome.detail;
  EXPECT_NE(outcome.detail.find(row.exception), std::string::npos) << outcome.detail;

  // Declared before the reader and the value, so it is destroyed after them; memory taken from it
  // is released only then, all at once.
  std::pmr::monotonic_buffer_resource arena;
  tavolin::json::Reader reader(row.text, arena);
  tavolin::json::Value value;
  // A value alone isn't enough: in "[1]]" or "{} {}" a complete value comes first and only end()
  // can object to the rest. The && also keeps end() from being asked after a failed read.
  EXPECT_EQ(reader.value(value) && reader.end(), row.accepted);
}

INSTANTIATE_TEST_SUITE_P(Documents, ReadsLikeSimdjson, ::testing::ValuesIn(documents()), row_name<Document>);

TEST(MutatedSeeds, ReadLikeSimdjson) {
  // The seeds come back sorted by path, so their order doesn't depend on how the file system lists
  // the folder.
  const std::vector<std::string> seeds = fuzz_seeds("json_differential");
  // Also guards the loop below, since next() indexes the seeds and needs at least one.
  ASSERT_GE(seeds.size(), 20u) << "the differential seed corpus is missing";
  // The engine's seed is fixed, but each pick is a remainder by the number of seeds and by text
  // lengths. Adding or editing a corpus file therefore changes the mutants, and a mutant's index
  // means something only for the same corpus.
  Mutator mutator(seeds);
  simdjson::dom::parser parser;
  std::size_t both_accept = 0;
  std::size_t both_refuse = 0;
  std::size_t explained_count = 0;
  constexpr std::size_t documents = 4000;
  for (std::size_t i = 0; i < documents; ++i) {
    const std::string text = mutator.next();
    const Outcome outcome = compare_readers(text, parser);
    // Stops at the first outright difference. Calling next() i + 1 times on a new Mutator with the
    // same seeds brings that document back.
    ASSERT_NE(outcome.agreement, Agreement::differ) << "mutant " << i << ": " << outcome.detail;
    if (outcome.agreement == Agreement::explained) {
      ++explained_count;
    } else if (outcome.detail == "both refuse") {
      // Depends on the exact wording of the detail that compare_readers gives. If that changed,
      // refusals would be counted as acceptances, and the both_refuse minimum below would fail at
      // zero.
      ++both_refuse;
    } else {
      ++both_accept;
    }
  }
  // Mutants that all failed alike would compare nothing: each verdict must be well represented.
  EXPECT_GE(both_accept, documents / 10);
  // At least 400 of the 4000 mutants, the same share as is asked of acceptances.
  EXPECT_GE(both_refuse, documents / 10);
  // Asks for far fewer, since an explained difference needs a special document, such as one with
  // an integer beyond 64 bits or nesting at our depth limit.
  EXPECT_GE(explained_count, 10u);
}

}  // namespace
}  // namespace tavolin_fuzz
