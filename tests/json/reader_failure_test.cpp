// Where the reader reports what it refuses: the kind of fault and the exact line and byte column, for values
// it keeps and for values it only passes over.

#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <string_view>

#include "core/json/failure.h"
#include "core/json/reader.h"
#include "core/json/unescape.h"
#include "core/json/value.h"

namespace tavolin::json {
namespace {

using namespace std::string_literals;

// Turns a failure into one line of text, so that a single string comparison checks kind, line and
// column together.
std::string describe(const Failure& failure) {
  return std::string(failure.kind == FailureKind::syntax ? "syntax" : "shape") + " at line " +
         std::to_string(failure.line) + ", column " + std::to_string(failure.column);
}

// The whole input as one JSON text, read either as a kept value or passed over with skip().
std::string kept(std::string_view input) {
  // Declared before the reader and the value, so it is destroyed after both and outlives whatever
  // they keep in it.
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  Value value;
  // The call to end() makes this a check of the whole input: without it "{} x" would be accepted
  // after its first two bytes. It runs only if the value was read, so the failure described below
  // is that of the first step that refused.
  if (reader.value(value) && reader.end()) return "accepted";
  return describe(reader.failure());
}

std::string skipped(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  // The same two steps as in kept(), so a difference between the two results comes from skip() and
  // not from how the end is checked.
  if (reader.skip() && reader.end()) return "accepted";
  return describe(reader.failure());
}

// A depth of 1 gives "[]", and the innermost array is empty, so the depth equals the number of
// opening brackets.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// A string read with checked_string(): refused exactly where string() refuses it, and once accepted unescaped
// to the same text.
std::string checked(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  CheckedString text;
  // Refusals are returned in the same form as those of kept(), so check() can hold both against
  // one expected text.
  if (!reader.checked_string(text) || !reader.end()) return describe(reader.failure());
  // The first reader has already used up the input, so string() gets a fresh one from the start.
  // Both share the arena, which keeps the two texts alive for the comparison.
  Reader again(input, arena);
  std::string_view expected;
  if (!again.string(expected)) return "accepted, but string() refuses it";
  // The two mismatch texts differ from each other and from any described position, so a failing
  // row tells whether string() refused the input or read another text.
  return unescaped(text) == expected ? "accepted" : "accepted, unescaped unlike string()";
}

struct Row {
  const char* name;
  // A std::string and not a C string, because some inputs hold NUL bytes; those rows use the s
  // suffix to keep them.
  std::string input;
  // Also what checked() must return for inputs that start with a quote.
  std::string when_kept;
  std::string when_skipped;
};

// Runs one input through the ways of reading and names the row in whatever fails. The expectations
// don't stop the test, so one run shows each reading that went wrong.
void check(const Row& row) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(kept(row.input), row.when_kept);
  EXPECT_EQ(skipped(row.input), row.when_skipped);
  // checked_string() reads nothing but a string, so the third reading is left out for other
  // inputs, including those where a string stands inside an array or after spaces.
  if (row.input.starts_with('"')) {
    EXPECT_EQ(checked(row.input), row.when_kept);
  }
}

// The position is the byte that can't continue the text, or the last byte of the input where more
// was needed. So "[-]" fails at the bracket, column 3, while a lone "-" fails at column 1, and an
// empty input, having no last byte, at column 0.
TEST(ReaderFailure, PositionOfTheFirstUnreadableByte) {
  // In this table both readings expect the same result, since these are faults of grammar that
  // skip() checks too. "01" fails at column 2 because a leading zero ends the number and the 1 is
  // then stray text. In the row with twenty letters the quote is byte 1 and the letters are bytes
  // 2 to 21, so the control byte is at 22.
  const Row rows[] = {
      {"empty document", "", "syntax at line 1, column 0", "syntax at line 1, column 0"},
      {"only whitespace", " \t\r", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "syntax at line 1, column 1", "syntax at line 1, column 1"},
      {"unterminated string", R"("abc)", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"unterminated string in array", R"(["abc)", "syntax at line 1, column 5",
       "syntax at line 1, column 5"},
      {"unterminated array", "[1", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"unterminated object", R"({"a":[1)", "syntax at line 1, column 7", "syntax at line 1, column 7"},
      {"unknown escape", R"("a\x")", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"escaped apostrophe", R"("\'")", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"non-hex digit in \\u", R"("\u12G4")", "syntax at line 1, column 6", "syntax at line 1, column 6"},
      {"short \\u escape", R"("\u12")", "syntax at line 1, column 6", "syntax at line 1, column 6"},
      {"backslash at end", R"("\)", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"raw tab in string", "\"a\tb\"", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"raw 0x01 in string", "\"\x01\"", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"raw 0x1f in string", "\"\x1f\"", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"control byte past the first sixteen", "\"" + std::string(20, 'a') + "\x02" + "\"",
       "syntax at line 1, column 22", "syntax at line 1, column 22"},
      {"raw DEL is allowed", "\"\x7f\"", "accepted", "accepted"},
      {"leading zero", "01", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"negative leading zero", "[-01]", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"lone minus", "-", "syntax at line 1, column 1", "syntax at line 1, column 1"},
      {"minus before bracket", "[-]", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"point without fraction", "1.", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"point before exponent", "[1.e5]", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"exponent without digits", "1e", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"signed exponent without digits", "[1e+]", "syntax at line 1, column 5", "syntax at line 1, column 5"},
      {"plus sign", "+1", "syntax at line 1, column 1", "syntax at line 1, column 1"},
      {"leading point", ".5", "syntax at line 1, column 1", "syntax at line 1, column 1"},
      {"hex number", "0x10", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"truncated literal", "tru", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"misspelt literal", "[nulL]", "syntax at line 1, column 5", "syntax at line 1, column 5"},
      {"capitalised literal", "True", "syntax at line 1, column 1", "syntax at line 1, column 1"},
      {"trailing comma in object", R"({"a":1,})", "syntax at line 1, column 8", "syntax at line 1, column 8"},
      {"trailing comma in array", "[1,]", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"nested trailing comma", R"({"a":[{"b":[1,2,]}]})", "syntax at line 1, column 17",
       "syntax at line 1, column 17"},
      {"double comma", "[1,,2]", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"leading comma", "[,1]", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"missing comma", R"({"a":1 "b":2})", "syntax at line 1, column 8", "syntax at line 1, column 8"},
      {"missing colon", R"({"a" 1})", "syntax at line 1, column 6", "syntax at line 1, column 6"},
      {"number as member name", "{1:2}", "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"missing member value", R"({"a":})", "syntax at line 1, column 6", "syntax at line 1, column 6"},
      {"text after the document", "{} x", "syntax at line 1, column 4", "syntax at line 1, column 4"},
      {"second document", "{}{}", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"form feed after the document", "[]\f", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"NUL byte after the document", "[]\0"s, "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"NUL byte where a value belongs", "[\0]"s, "syntax at line 1, column 2", "syntax at line 1, column 2"},
      {"all four whitespace bytes around", " \t\r\n[1]\n\r\t ", "accepted", "accepted"},
  };
  for (const Row& row : rows) check(row);
}

TEST(ReaderFailure, LinesAndColumnsAcrossLineFeeds) {
  // A carriage return is an ordinary byte of its line and starts no new one: in the second row the
  // line feeds alone make three lines, and the brace after "tru" is byte 8 of the last.
  const Row rows[] = {
      {"fault on line 3", "{\n  \"a\": 1,\n  \"x\": [1,]\n}", "syntax at line 3, column 11",
       "syntax at line 3, column 11"},
      {"carriage returns belong to the line they end", "{\r\n\"a\":1,\r\n\"x\":tru}",
       "syntax at line 3, column 8", "syntax at line 3, column 8"},
      {"end of input on line 3", "{\n\"a\":\n\"abc", "syntax at line 3, column 4",
       "syntax at line 3, column 4"},
      {"end of input just after a line feed", "{\"a\":1,\n", "syntax at line 2, column 0",
       "syntax at line 2, column 0"},
      {"fault on the first byte of line 2", "[1,\n]", "syntax at line 2, column 1",
       "syntax at line 2, column 1"},
      // The line feed that the reader stops at is the last byte of its own line, not the start of the next.
      {"raw line feed inside a string", "[\"ab\ncd\"]", "syntax at line 1, column 5",
       "syntax at line 1, column 5"},
      {"line feed after a minus", "[-\n1]", "syntax at line 1, column 3", "syntax at line 1, column 3"},
      {"line feed inside a literal", "[tr\nue]", "syntax at line 1, column 4", "syntax at line 1, column 4"},
  };
  for (const Row& row : rows) check(row);
}

// Values kept are checked in full; values passed over only for their grammar.
TEST(ReaderFailure, KeptValuesAreCheckedFurtherThanSkippedOnes) {
  const Row rows[] = {
      {"number too large for a double", "1e400", "syntax at line 1, column 5", "accepted"},
      {"negative number too large", "[-1e400]", "syntax at line 1, column 7", "accepted"},
      {"integer of 400 digits", "1" + std::string(400, '0'), "syntax at line 1, column 401", "accepted"},
      {"exponent beyond any integer", "[1e99999999999999999999]", "syntax at line 1, column 23", "accepted"},
      {"exponent at the 64-bit limit", "1e9223372036854775807", "syntax at line 1, column 21", "accepted"},
      {"exponent just past the 64-bit limit", "1e9223372036854775808", "syntax at line 1, column 21",
       "accepted"},
      {"fraction with an exponent at the 64-bit limit", "[1.5, 2.2858507e9223372036854775807]",
       "syntax at line 1, column 35", "accepted"},
      {"negative exponent at the 64-bit limit", "1e-9223372036854775807", "accepted", "accepted"},
      {"tiny digits with an exponent at the limit", "0.0000001e9223372036854775807",
       "syntax at line 1, column 29", "accepted"},
      {"tiny number", "1e-400", "accepted", "accepted"},
      {"exponent below any integer", "1e-99999999999999999999", "accepted", "accepted"},
      {"zero with a huge exponent", "0e400", "accepted", "accepted"},
      {"byte 0xff",
       "[\"a\xff"
       "b\"]",
       "syntax at line 1, column 4", "accepted"},
      {"overlong slash", "\"\xC0\xAF\"", "syntax at line 1, column 2", "accepted"},
      {"encoded surrogate", "\"\xED\xA0\x80\"", "syntax at line 1, column 2", "accepted"},
      {"above U+10FFFF", "\"\xF4\x90\x80\x80\"", "syntax at line 1, column 2", "accepted"},
      {"truncated sequence", "\"\xE2\x82\"", "syntax at line 1, column 2", "accepted"},
      {"ill-formed byte past the first sixteen", "\"" + std::string(30, 'a') + "\x80\"",
       "syntax at line 1, column 32", "accepted"},
      {"well-formed four-byte sequence", "\"\xF0\x9F\x98\x80\"", "accepted", "accepted"},
      // A high half stands alone only once the byte after it shows that no low half follows.
      {"lone high surrogate escape", R"("\ud800")", "syntax at line 1, column 8", "accepted"},
      {"lone low surrogate escape", R"(["\uDC00"])", "syntax at line 1, column 8", "accepted"},
      {"high surrogate before a plain escape", R"("\ud800\u0041")", "syntax at line 1, column 13",
       "accepted"},
      {"high surrogate before an escaped backslash", R"("\ud800\\udc00")", "syntax at line 1, column 9",
       "accepted"},
      {"good pair then a lone high", R"("\ud83d\ude00\ud800")", "syntax at line 1, column 20", "accepted"},
      {"high surrogate before another high", R"("\ud83d\ud83d")", "syntax at line 1, column 13", "accepted"},
      {"high surrogate before a line feed escape", R"("\ud83d\n")", "syntax at line 1, column 9", "accepted"},
      {"high surrogate at the end of the input", R"("\ud800)", "syntax at line 1, column 7",
       "syntax at line 1, column 7"},
      {"high surrogate before a raw 0xff", "\"\\ud800\xff\"", "syntax at line 1, column 8", "accepted"},
      {"high surrogate before a control byte", "\"\\ud800\x01\"", "syntax at line 1, column 8",
       "syntax at line 1, column 8"},
      {"high surrogate before a bad hex digit", R"("\ud800\udcG0")", "syntax at line 1, column 12",
       "syntax at line 1, column 12"},
      {"lone low surrogate after a good pair", R"("\ud83d\ude00\udc00")", "syntax at line 1, column 19",
       "accepted"},
      {"member name not UTF-8 in a kept object", "{\"\xff\":1}", "syntax at line 1, column 3", "accepted"},
      {"lone surrogate escape in a kept member name", R"({"\ud800":1})", "syntax at line 1, column 9",
       "accepted"},
      {"bad byte before a lone surrogate in a kept name", "{\"\xff\\ud800\":1}", "syntax at line 1, column 3",
       "accepted"},
      {"lone surrogate before a bad byte in a kept name", "{\"\\ud800\xff\":1}", "syntax at line 1, column 9",
       "accepted"},
      {"lone low surrogate escape in a kept member name", R"({"x\udc00y":1})", "syntax at line 1, column 9",
       "accepted"},
      {"lone low surrogate before a bad byte in a kept name", "{\"\\udc00\xff\":1}",
       "syntax at line 1, column 8", "accepted"},
  };
  for (const Row& row : rows) check(row);
}

// Inside a kept string the first fault in document order is the one reported, whatever its kind; a skipped
// string is checked only for its escapes and control bytes.
TEST(ReaderFailure, FirstFaultInAKeptStringInDocumentOrder) {
  // Where the columns differ, the kept reading stops at the bad byte or surrogate and the skipped
  // one goes on to a later fault of grammar. In the first row 0xff is byte 2 and the control byte
  // is byte 8. Where no such later fault exists, the skipped string is accepted. Rows that start
  // with a quote also hold checked_string() to the same order.
  const Row rows[] = {
      {"bad byte before a control byte", "\"\xff abc \x01\"", "syntax at line 1, column 2",
       "syntax at line 1, column 8"},
      {"bad byte before a bad escape", "\"a\xff\\x\"", "syntax at line 1, column 3",
       "syntax at line 1, column 5"},
      {"bad byte before a lone low surrogate", "\"\xff\\udc00\"", "syntax at line 1, column 2", "accepted"},
      {"lone low surrogate before a bad byte", "\"\\udc00 abcdef \xff\"", "syntax at line 1, column 7",
       "accepted"},
      {"lone low surrogate before a control byte", "\"\\udc00 \x02\"", "syntax at line 1, column 7",
       "syntax at line 1, column 9"},
      {"lone high surrogate before a bad escape", R"("\ud800 \q")", "syntax at line 1, column 8",
       "syntax at line 1, column 10"},
      {"truncated sequence before a quote", "\"\xE2\x82\"", "syntax at line 1, column 2", "accepted"},
      {"bad byte past the first sixteen before a control byte", "\"" + std::string(20, 'a') + "\x80\x03\"",
       "syntax at line 1, column 22", "syntax at line 1, column 23"},
      {"in a kept member name: bad byte before a bad escape", "{\"\xff\\x\":1}", "syntax at line 1, column 3",
       "syntax at line 1, column 5"},
      {"in a kept member name: lone low before a control byte", "{\"\\udc00\x01\":1}",
       "syntax at line 1, column 8", "syntax at line 1, column 9"},
  };
  for (const Row& row : rows) check(row);
}

// The limit is 127 open levels, arrays and objects counted together, and the fault is placed at
// the bracket or brace that opens level 128.
TEST(ReaderFailure, NestingLimitCountsFromTheTop) {
  std::string objects_127;
  std::string objects_128;
  for (int i = 0; i < 127; ++i) objects_127 += R"({"a":)";
  // Has to be copied here, while objects_127 holds nothing but its opening part; the next line
  // adds the value and the closing braces to it.
  objects_128 = objects_127 + R"({"a":)";
  objects_127 += "1" + std::string(127, '}');
  objects_128 += "1" + std::string(128, '}');

  // One {"a": is five bytes, so the 128th brace is at 127 * 5 + 1 = 636. Under {"x": the 127th
  // array bracket is at 5 + 127 = 132. In the last row a closed array gives its levels back: each
  // sibling reaches 1 + 126 = 127, and the second doesn't add to the first.
  const Row rows[] = {
      {"127 arrays", nested_arrays(127), "accepted", "accepted"},
      {"128 arrays", nested_arrays(128), "syntax at line 1, column 128", "syntax at line 1, column 128"},
      {"127 objects", objects_127, "accepted", "accepted"},
      {"128 objects", objects_128, "syntax at line 1, column 636", "syntax at line 1, column 636"},
      {"127 levels under an object", R"({"x":)" + nested_arrays(126) + "}", "accepted", "accepted"},
      {"128 levels under an object", R"({"x":)" + nested_arrays(127) + "}", "syntax at line 1, column 132",
       "syntax at line 1, column 132"},
      {"siblings do not add up", "[" + nested_arrays(126) + "," + nested_arrays(126) + "]", "accepted",
       "accepted"},
  };
  for (const Row& row : rows) check(row);
}

// A value of the wrong kind is placed at its first byte, but only once it has been read as sound JSON.
TEST(ReaderFailure, WrongKindAfterItsSyntax) {
  struct KindRow {
    const char* name;
    std::string input;
    std::string expected;
  };
  // Asks for a string whatever the input holds, so any other kind is a shape fault. The text is
  // copied into the result before the arena that may hold it is destroyed.
  const auto as_string = [](std::string_view input) {
    std::pmr::monotonic_buffer_resource arena;
    Reader reader(input, arena);
    std::string_view text;
    if (reader.string(text) && reader.end()) return "accepted " + std::string(text);
    return describe(reader.failure());
  };
  // A trailing comma or too deep a nesting in the unwanted value is reported as syntax, at its own
  // place and not at the start of the value. That value is checked like a skipped one, however:
  // the object holding 0xff counts as sound and gets the shape fault at column 1.
  const KindRow rows[] = {
      {"a string", R"( "ok" )", "accepted ok"},
      {"an array after spaces", R"(  [1, {"a": [true]}])", "shape at line 1, column 3"},
      {"a number on line 2", "\n  5", "shape at line 2, column 3"},
      {"null", "null", "shape at line 1, column 1"},
      {"an array with a trailing comma", "[1,]", "syntax at line 1, column 4"},
      {"an object too deep", R"({"a":)" + nested_arrays(127) + "}", "syntax at line 1, column 132"},
      {"an object holding bad UTF-8", "{\"a\":\"\xff\"}", "shape at line 1, column 1"},
      {"nothing", "", "syntax at line 1, column 0"},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(as_string(row.input), row.expected);
  }
}

// A caller's own words for a failure are kept with it in the reader: the first name given stands, whether the
// caller raised the failure or the reader did inside a value the caller asked for, and a failure found later
// has none until it is named.
TEST(ReaderFailure, KeepsTheFirstNameACallerGivesIt) {
  // The readers are plain function pointers, so the lambdas in the table can't capture anything
  // and work only on the reader they are given.
  struct NameRow {
    const char* name;
    std::string input;
    // Reads the input, naming what it refuses; true when the read went through.
    bool (*read)(Reader&);
    std::string expected;
  };
  // Adds the name in quotes to the position, so a failure nobody named shows as an empty pair of
  // quotes.
  const auto outcome = [](const NameRow& row) {
    std::pmr::monotonic_buffer_resource arena;
    Reader reader(row.input, arena);
    if (row.read(reader)) return std::string("accepted");
    // Taken while the reader still exists, since the name is kept in it.
    return describe(reader.failure()) + ": \"" + reader.failure_name() + "\"";
  };
  // The rows differ in who finds the failure and who names it: the caller itself, the reader on
  // the caller's behalf, two callers one inside the other, nobody, and a caller whose named
  // failure is followed by another.
  const NameRow rows[] = {
      {"a value the caller refuses", R"(  "tab")",
       [](Reader& reader) {
         // The order matters: peek() moves past the two spaces, so the position taken after it is
         // that of the quote and gives column 3. It is taken before string(), which moves on past
         // the value.
         const std::size_t at = (reader.peek(), reader.position());
         std::string_view text;
         if (!reader.string(text)) return false;
         // The failure has to exist before it can be named, so the result is held here and
         // returned after the naming.
         const bool read = reader.refuse_value(at);
         reader.name_failure("type isn't \"folder\"");
         return read;
       },
       "shape at line 1, column 3: \"type isn't \"folder\"\""},
      {"a wrong kind the reader found, named by its caller", "[1]",
       [](Reader& reader) {
         std::string_view text;
         if (reader.string(text)) return true;
         // The reader has already recorded the wrong kind and its place; this adds words to that
         // failure and leaves the position alone.
         reader.name_failure("title isn't a text");
         return false;
       },
       "shape at line 1, column 1: \"title isn't a text\""},
      {"named from inside out: the innermost name stands", R"({"a": 5})",
       [](Reader& reader) {
         // Returning false from the member function ends the object, and object() returns false in
         // turn, so the outer caller sees the same failure, already named.
         const bool read = reader.object([&](std::string_view) {
           std::string_view text;
           if (reader.string(text)) return true;
           reader.name_failure("a isn't a text");
           return false;
         });
         // Tries to name the failure a second time. The expected text keeps "a isn't a text", so a
         // caller can name whatever comes up from inside without losing a more exact name.
         if (!read) reader.name_failure("the file isn't an object");
         return read;
       },
       "shape at line 1, column 7: \"a isn't a text\""},
      {"unnamed", "5",
       [](Reader& reader) {
         std::string_view text;
         return reader.string(text);
       },
       "shape at line 1, column 1: \"\""},
      {"a failure found after a named one has no name", R"([5, ])",
       [](Reader& reader) {
         // The 5 is refused and named, then recover() lets the array read on. The bracket after
         // the comma, column 5, is a new failure, and the expected empty name shows that the words
         // for the 5 were not carried over to it.
         return reader.array([&] {
           std::string_view text;
           if (reader.string(text)) return true;
           reader.name_failure("an element isn't a text");
           return reader.recover(1);
         });
       },
       "syntax at line 1, column 5: \"\""},
  };
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(outcome(row), row.expected);
  }
}

}  // namespace
}  // namespace tavolin::json
