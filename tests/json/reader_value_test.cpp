// What the reader keeps: the three kinds of number, unescaped strings, composite values, and strings left in
// place in the input when they need no unescaping.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory_resource>
#include <string>
#include <string_view>

#include "core/json/reader.h"
#include "core/json/value.h"

namespace tavolin::json {
namespace {

using namespace std::string_literals;

// Reads the whole input as one kept value; fails the test when the reader refuses it.
Value read(std::string_view input, std::pmr::memory_resource& arena) {
  // The returned value can hold views into the input and memory from the arena, so both must
  // outlive it. A refusal is reported with EXPECT because gtest's ASSERT macros need a function
  // that returns void; the caller still gets a value back and has to check its kind before using
  // it.
  Reader reader(input, arena);
  Value value;
  // end() runs only once value() has succeeded, and it turns text left over after the value into a
  // refusal as well.
  const bool ok = reader.value(value) && reader.end();
  EXPECT_TRUE(ok) << "refused at line " << reader.failure().line << ", column " << reader.failure().column;
  return value;
}

bool inside(std::string_view part, std::string_view whole) {
  // The built-in comparison of pointers into different blocks has an unspecified result, and an
  // unescaped string lies outside the input. std::less_equal gives a total order over pointers, so
  // the answer is well defined in both cases.
  const std::less_equal<const char*> not_after;
  return not_after(whole.data(), part.data()) &&
         not_after(part.data() + part.size(), whole.data() + whole.size());
}

TEST(ReaderValue, NumbersTakeOneOfThreeKinds) {
  constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();
  constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();
  struct Row {
    const char* name;
    const char* text;
    Number expected;
  };
  // The initialiser's type picks the expected kind. Integers from 0 to 2^64-1 are unsigned,
  // negative ones down to -2^63 are signed, and integers beyond either end become doubles, as does
  // a number written with a fraction or an exponent, even 1.0. A double rounds what it cannot
  // hold, so -9223372036854775809 comes out as -2^63.
  const Row rows[] = {
      {"zero", "0", std::uint64_t{0}},
      {"small integer", "42", std::uint64_t{42}},
      {"largest unsigned", "18446744073709551615", u64_max},
      {"one past the largest unsigned", "18446744073709551616", 18446744073709551616.0},
      {"thirty digits", "123456789012345678901234567890", 1.2345678901234568e29},
      {"minus one", "-1", std::int64_t{-1}},
      {"smallest signed", "-9223372036854775808", i64_min},
      {"one below the smallest signed", "-9223372036854775809", -9223372036854775808.0},
      {"large negative", "-18446744073709551616", -18446744073709551616.0},
      {"one point zero", "1.0", 1.0},
      {"exponent only", "1e2", 100.0},
      {"capital exponent with plus", "1E+2", 100.0},
      {"fraction and negative exponent", "0.5e-1", 0.05},
      {"negative fraction", "-2.25", -2.25},
      {"tiny becomes zero", "1e-400", 0.0},
      {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
  };
  std::pmr::monotonic_buffer_resource arena;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value value = read(row.text, arena);
    const auto* number = value.get_if<Number>();
    ASSERT_NE(number, nullptr);
    // The kind matters as much as the amount: the row one below the smallest signed rounds to the
    // same amount as i64_min and differs from it only in kind. Variant equality already compares
    // the index, but checking it separately shows which of the two went wrong.
    EXPECT_EQ(number->index(), row.expected.index());
    EXPECT_EQ(*number, row.expected);
  }
}

// Minus zero written as an integer is the integer 0; written with a fraction part or an exponent, or reached
// by underflow, it keeps its sign as a fraction.
TEST(ReaderValue, MinusZeroIsTheIntegerZero) {
  std::pmr::monotonic_buffer_resource arena;
  const Value value = read("-0", arena);
  const auto* number = value.get_if<Number>();
  ASSERT_NE(number, nullptr);
  // Variants are equal only when they hold the same alternative, so a signed 0 or a double -0.0
  // would fail here.
  EXPECT_EQ(*number, Number{std::uint64_t{0}});
}

TEST(ReaderValue, MinusZeroWithAFractionIsANegativeFraction) {
  std::pmr::monotonic_buffer_resource arena;
  for (const char* text : {"-0.0", "-0e0", "-1e-400"}) {
    SCOPED_TRACE(text);
    const Value value = read(text, arena);
    const auto* number = value.get_if<Number>();
    ASSERT_NE(number, nullptr);
    const auto* fraction = std::get_if<double>(number);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(*fraction, 0.0);
    // -0.0 == 0.0 is true, so the comparison above cannot see the sign; signbit can.
    EXPECT_TRUE(std::signbit(*fraction));
  }
}

TEST(ReaderValue, StringsAreUnescaped) {
  struct Row {
    const char* name;
    std::string json;
    // A std::string, because the NUL row expects three bytes: the s suffix on its literal keeps
    // the length, where a const char* would end at the NUL and expect just "a".
    std::string expected;
  };
  const Row rows[] = {
      {"plain", R"("Arc")", "Arc"},
      {"empty", R"("")", ""},
      {"quote", R"("say \"hi\"")", R"(say "hi")"},
      {"backslash", R"("a\\b")", R"(a\b)"},
      {"solidus", R"("a\/b")", "a/b"},
      {"the five control escapes", R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {"ASCII by number", R"("\u0041")", "A"},
      {"two-byte form", R"("caf\u00e9")", "caf\xC3\xA9"},
      {"three-byte form, capital hex", R"("\u20AC")", "\xE2\x82\xAC"},
      {"surrogate pair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"surrogate pair, capital hex", R"("\uD834\uDD1E")", "\xF0\x9D\x84\x9E"},
      {"highest code point", R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
      {"NUL by number", R"("a\u0000b")", "a\0b"s},
      {"escape between plain runs", R"("a\u0062c")", "abc"},
      {"escaped backslash before u", R"("\\u0041")", R"(\u0041)"},
      {"raw UTF-8 beside an escape", "\"\xC3\xA9\\n\"", "\xC3\xA9\n"},
      {"escape past the first sixteen bytes", R"("0123456789abcdefghij\tk")", "0123456789abcdefghij\tk"},
  };
  std::pmr::monotonic_buffer_resource arena;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value value = read(row.json, arena);
    const auto* text = value.get_if<std::string_view>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, row.expected);
  }
}

TEST(ReaderValue, StringsWithoutEscapesAreViewsIntoTheInput) {
  const std::string input = R"({"plain key": ["plain text", "esc\naped"], "e\u0073caped key": 1})";
  std::pmr::monotonic_buffer_resource arena;
  const Value value = read(input, arena);

  const auto* object = value.get_if<Object>();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->size(), 2U);
  EXPECT_EQ((*object)[0].key, "escaped key");
  EXPECT_FALSE(inside((*object)[0].key, input));
  EXPECT_EQ((*object)[1].key, "plain key");
  EXPECT_TRUE(inside((*object)[1].key, input));

  const auto* list = (*object)[1].value.get_if<Array>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2U);
  const auto* plain = (*list)[0].get_if<std::string_view>();
  const auto* escaped = (*list)[1].get_if<std::string_view>();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(escaped, nullptr);
  EXPECT_EQ(*plain, "plain text");
  EXPECT_TRUE(inside(*plain, input));
  EXPECT_EQ(*escaped, "esc\naped");
  EXPECT_FALSE(inside(*escaped, input));

  // The same through the string reader.
  Reader reader(std::string_view(input).substr(15, 12), arena);
  // The cut starts at the opening quote, offset 15, and takes 12 bytes: two quotes and ten
  // characters, so the text itself begins at offset 16. It is cut from a string_view because
  // std::string::substr would copy the bytes and the pointers could not match.
  std::string_view text;
  ASSERT_TRUE(reader.string(text));
  EXPECT_EQ(text, "plain text");
  EXPECT_EQ(text.data(), input.data() + 16);
}

TEST(ReaderValue, CompositeValuesKeepEveryPart) {
  std::pmr::monotonic_buffer_resource arena;
  const Value value =
      read(R"( {"list": [1, -1, 1.5, "x", null, true, false, [], {}], "b": {"c": "d"}} )", arena);
  // Members are listed by key, b before list, the reverse of the input. The numbers spell out
  // their types because 1 is kept as unsigned and -1 as signed.
  const Value expected = Object{
      Member{"b", Object{Member{"c", std::string_view("d")}}},
      Member{"list", Array{Number{std::uint64_t{1}}, Number{std::int64_t{-1}}, Number{1.5},
                           std::string_view("x"), nullptr, true, false, Array{}, Object{}}},
  };
  EXPECT_EQ(value, expected);
}

TEST(ReaderValue, ARepeatedKeyKeepsItsLastValue) {
  struct Row {
    const char* name;
    const char* json;
    std::size_t members;
    Value a;
  };
  const Row rows[] = {
      {"twice in a row", R"({"a": 1, "a": 2})", 1, Number{std::uint64_t{2}}},
      {"with another key between", R"({"a": 1, "b": 0, "a": "last"})", 2, std::string_view("last")},
      {"three times, last is null", R"({"a": 1, "a": 2, "z": 0, "a": null})", 2, nullptr},
      {"once spelt with an escape", R"({"a": 1, "\u0061": [true]})", 1, Array{true}},
  };
  std::pmr::monotonic_buffer_resource arena;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value value = read(row.json, arena);
    const auto* object = value.get_if<Object>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->size(), row.members);
    const Value* a = value.find("a");
    // A last value of null replaces the earlier one without removing the member, so find() must
    // still return a pointer, here to a value holding null.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, row.a);
  }
}

}  // namespace
}  // namespace tavolin::json
