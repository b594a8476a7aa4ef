// The first two steps of the import as a caller sees them: the head read over the whole document, then the
// version gate. Every refusal is checked as the exact text the import reports.

#include <gtest/gtest.h>

#include <string>

#include "tests/import/refusal_rows.h"

namespace tavolin::import::arc {
namespace {

using test_support::check_all;
using test_support::nested_arrays;

// The value is sorted step by step. Missing or null gives "no version"; any other value that is
// not a number gives "version isn't a number"; a number that is not an unsigned 64-bit integer
// gives "version isn't a whole number"; an integer other than 1 is named in the refusal. Version 1
// passes, which shows in the complaint of the next step: that document has no sidebar, so the text
// is "no sidebar container".
TEST(VersionGate, DecidesByTheVersionValue) {
  // The spelling decides, not the numeric value: 1.0 and 1e0 equal 1 but are refused as not whole,
  // while -0 has neither point nor exponent and counts as 0. The upper bound is
  // 18446744073709551615, which is still repeated in the text; one more no longer fits and is "not
  // whole". In the last row the object is one level and the arrays are 126, together the 127
  // levels that are still read, so the answer is about the kind of the value and not about the
  // syntax.
  check_all({
      {"no members", "{}", "no version"},
      {"null", R"({"version": null})", "no version"},
      {"name in another case", R"({"Version": 1})", "no version"},
      {"only inside the sidebar", R"({"sidebar": {"version": 1}})", "no version"},
      {"one", R"({"version": 1})", "no sidebar container"},
      {"two", R"({"version": 2})", "version 2"},
      {"zero", R"({"version": 0})", "version 0"},
      {"largest unsigned", R"({"version": 18446744073709551615})", "version 18446744073709551615"},
      {"name spelt with an escape", R"({"vers\u0069on": 2})", "version 2"},
      {"top level decides, not the sidebar's", R"({"sidebar": {"version": 1}, "version": 3})", "version 3"},
      {"one point zero", R"({"version": 1.0})", "version isn't a whole number"},
      {"one as an exponent", R"({"version": 1e0})", "version isn't a whole number"},
      {"minus one", R"({"version": -1})", "version isn't a whole number"},
      {"minus zero is the integer zero", R"({"version": -0})", "version 0"},
      {"minus zero point zero", R"({"version": -0.0})", "version isn't a whole number"},
      {"minus zero with an exponent", R"({"version": -0e0})", "version isn't a whole number"},
      {"smallest signed", R"({"version": -9223372036854775808})", "version isn't a whole number"},
      {"beyond unsigned", R"({"version": 18446744073709551616})", "version isn't a whole number"},
      {"string", R"({"version": "1"})", "version isn't a number"},
      {"true", R"({"version": true})", "version isn't a number"},
      {"false", R"({"version": false})", "version isn't a number"},
      {"array", R"({"version": [1]})", "version isn't a number"},
      {"object", R"({"version": {"major": 1}})", "version isn't a number"},
      {"127 levels deep", R"({"version": )" + nested_arrays(126) + "}", "version isn't a number"},
  });
}

// The gate runs before the sidebar is looked at, so another version is reported whatever the sidebar holds.
TEST(VersionGate, ComesBeforeTheSidebar) {
  // Each faulty sidebar stands beside a version that is refused or missing, and the version's text
  // must win, even where the sidebar comes first or is there twice. The last row is the
  // counterpart: with version 1 the gate lets the document through, and the same number 5 is now
  // refused at its own byte, column 27.
  check_all({
      {"version 2, sidebar a number", R"({"version": 2, "sidebar": 5})", "version 2"},
      {"version 2, containers an object", R"({"version": 2, "sidebar": {"containers": {}}})", "version 2"},
      {"version 2, sidebar repeated", R"({"version": 2, "sidebar": {}, "sidebar": {}})", "version 2"},
      {"sidebar before the version", R"({"sidebar": [], "version": 0})", "version 0"},
      {"no version, sidebar a number", R"({"sidebar": 5})", "no version"},
      {"string version, sidebar a number", R"({"version": "2", "sidebar": 5})", "version isn't a number"},
      {"version 1, sidebar a number", R"({"version": 1, "sidebar": 5})",
       "unexpected shape (line 1, column 27)"},
  });
}

// The head read checks the syntax of the whole document, so a fault anywhere outranks the version.
TEST(VersionGate, HeadReadRefusesWhatIsNotJson) {
  // Columns count bytes from 1 and name the byte at which the fault is certain. A comma is wrong
  // only once the bracket after it is seen, so {"version": 1,} gives column 15, not 14. Too large
  // a number is placed at its last digit: 1e400 fills columns 13 to 17. A lone low surrogate is
  // known at its last hex digit, column 19, a lone high one at the quote after it, column 20. For
  // depth, 12 bytes come before the arrays, so the 127th bracket, which opens level 128, is at 12
  // + 127 = 139.
  check_all({
      {"empty document", "", "not JSON (line 1, column 0)"},
      {"byte-order mark", "\xEF\xBB\xBF{\"version\": 1}", "not JSON (line 1, column 1)"},
      {"trailing comma in a skipped member of version 2", R"({"version": 2, "extra": {"a": [1, 2,]}})",
       "not JSON (line 1, column 37)"},
      {"trailing comma after the version", R"({"version": 1,})", "not JSON (line 1, column 15)"},
      {"trailing comma inside the sidebar", R"({"version": 1, "sidebar": {"containers": [],}})",
       "not JSON (line 1, column 45)"},
      {"trailing comma without a version", R"({"x": [1,]})", "not JSON (line 1, column 10)"},
      {"text after the closing brace", R"({"version": 1} x)", "not JSON (line 1, column 16)"},
      {"second closing brace after version 2", R"({"version": 2}})", "not JSON (line 1, column 15)"},
      {"fault on line 3", "{\n  \"version\": 2,\n  \"x\": [1,]\n}", "not JSON (line 3, column 11)"},
      {"version too large for a double", R"({"version": 1e400})", "not JSON (line 1, column 17)"},
      {"version a string that is not UTF-8", "{\"version\": \"\xff\"}", "not JSON (line 1, column 14)"},
      {"version holding a lone surrogate", R"({"version": ["\ud800"]})", "not JSON (line 1, column 21)"},
      {"version: bad byte before a control byte", "{\"version\": \"\xff abc \x01\"}",
       "not JSON (line 1, column 14)"},
      {"version: lone low surrogate before a bad byte", "{\"version\": \"\\udc00 abcdef \xff\"}",
       "not JSON (line 1, column 19)"},
      {"version: lone high surrogate at the closing quote", R"({"version": "\ud800"})",
       "not JSON (line 1, column 20)"},
      {"version: high surrogate before another high", R"({"version": "\ud83d\ud83d"})",
       "not JSON (line 1, column 25)"},
      {"version: high surrogate before a line feed escape", R"({"version": "\ud83d\n"})",
       "not JSON (line 1, column 21)"},
      {"version: exponent at the 64-bit limit", R"({"version": 1e9223372036854775807})",
       "not JSON (line 1, column 33)"},
      {"version: fraction with an exponent at the 64-bit limit",
       R"({"version": 2.2858507e9223372036854775807})", "not JSON (line 1, column 41)"},
      {"version: exponent just past the 64-bit limit", R"({"version": 1e9223372036854775808})",
       "not JSON (line 1, column 33)"},
      {"version 128 levels deep", R"({"version": )" + nested_arrays(127) + "}",
       "not JSON (line 1, column 139)"},
      {"skipped member 128 levels deep", R"({"version": 2, "x": )" + nested_arrays(127) + "}",
       "not JSON (line 1, column 147)"},
      // A shape fault met first does not hide that the document is not JSON.
      {"a number followed by text", "1 x", "not JSON (line 1, column 3)"},
      {"an array with a trailing comma", "[1,]", "not JSON (line 1, column 4)"},
      {"version twice, then a trailing comma", R"({"version": 1, "version": 1, "x": [1,]})",
       "not JSON (line 1, column 38)"},
  });
}

// These documents are sound JSON, yet they are refused before the gate can speak: a repeated
// version gives a shape fault even where the first value is 2, which alone would be reported as
// "version 2".
TEST(VersionGate, HeadReadRefusesWhatDoesNotFit) {
  check_all({
      {"version twice", R"({"version": 1, "version": 1})", "unexpected shape (line 1, column 24)"},
      {"version twice, once spelt with an escape", R"({"version": 1, "\u0076ersion": 1})",
       "unexpected shape (line 1, column 29)"},
      {"version twice, second null", R"({"version": 2, "version": null})",
       "unexpected shape (line 1, column 24)"},
      {"version twice on separate lines", "{\n  \"version\": 1,\n  \"version\": 1\n}",
       "unexpected shape (line 3, column 11)"},
      {"a number", "5", "unexpected shape (line 1, column 1)"},
      {"null", "null", "unexpected shape (line 1, column 1)"},
      {"a string after spaces", R"(  "version")", "unexpected shape (line 1, column 3)"},
  });
}

// What the head read passes over is checked for its grammar only; what follows the document may be
// whitespace.
TEST(VersionGate, HeadReadLetsThroughWhatItDoesNotKeep) {
  // Version 2 is used throughout because its refusal comes from the gate, so "version 2" shows
  // that the head read got to the end without a complaint. The number 1e400, the byte 0xff and the
  // lone surrogate pass here as skipped values, but each is refused as the value of "version"
  // itself. Depth is not relaxed for skipped members: one object and 126 arrays make 127 levels
  // and pass, while one array more is refused.
  check_all({
      {"bad UTF-8, huge number and lone surrogate in skipped members",
       "{\"version\": 2, \"x\": \"\xff\", \"y\": 1e400, \"z\": \"\\udc00\"}", "version 2"},
      {"member name not UTF-8", "{\"\xff\": 0, \"version\": 2}", "version 2"},
      {"member name holding a lone surrogate", R"({"x\ud800": 0, "version": 2})", "version 2"},
      {"skipped member 127 levels deep", R"({"version": 2, "x": )" + nested_arrays(126) + "}", "version 2"},
      {"whitespace after the document", "{\"version\": 2} \t\r\n", "version 2"},
      {"whitespace before the document", " \t\r\n{\"version\": 2}", "version 2"},
  });
}

}  // namespace
}  // namespace tavolin::import::arc
