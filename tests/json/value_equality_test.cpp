// Equality of generic values as the profile numbering relies on it: kinds of number kept apart, member order
// ignored, and a hash that never separates two equal values.

#include <gtest/gtest.h>

#include <memory_resource>
#include <string_view>

#include "core/json/reader.h"
#include "core/json/value.h"

namespace tavolin::json {
namespace {

// Pairs of JSON texts are parsed into values, compared in both directions and, where they should
// be equal, hashed. This helper does the parsing and also requires the input to end after the
// value, so a row with trailing bytes fails instead of being compared by its first part. The
// caller's arena serves every row and outlives the values read with it.
Value read(std::string_view input, std::pmr::memory_resource& arena) {
  Reader reader(input, arena);
  Value value;
  EXPECT_TRUE(reader.value(value) && reader.end()) << input;
  return value;
}

struct Row {
  const char* name;
  const char* left;
  const char* right;
  bool equal;
};

// The kind of a number comes from its spelling and size: 1 and 1.0 differ, yet
// 18446744073709551616 is 2^64, one more than 64 unsigned bits hold, so it equals the double
// 1.8446744073709552e19.
constexpr Row rows[] = {
    {"same unsigned integer", "1", "1", true},
    {"integer and fraction", "1", "1.0", false},
    {"unsigned and signed kinds never meet", "1", "-1", false},
    {"minus zero is the integer zero", "0", "-0", true},
    {"fractions of equal value", "1e2", "100.0", true},
    {"minus zero and zero as fractions", "-0.0", "0.0", true},
    {"minus zero and zero as a fraction", "-0", "0.0", false},
    {"integer too large and its double", "18446744073709551616", "1.8446744073709552e19", true},
    {"negative integers", "-7", "-7", true},
    {"different negative integers", "-7", "-8", false},
    {"string and number", R"("1")", "1", false},
    {"strings byte for byte after unescaping", R"("a\u00e9")", "\"a\xC3\xA9\"", true},
    {"strings differing in case", R"("a")", R"("A")", false},
    {"null and false", "null", "false", false},
    {"false and zero", "false", "0", false},
    {"true and true", "true", "true", true},
    {"empty array and empty object", "[]", "{}", false},
    {"arrays keep their order", "[1, 2]", "[2, 1]", false},
    {"arrays of different length", "[1]", "[1, 1]", false},
    {"arrays element by element", R"([1, "x", [null]])", R"([1, "x", [null]])", true},
    {"objects ignore member order", R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", true},
    {"objects ignore order when nested", R"({"a": {"x": 1, "y": [2]}})", R"({"a": {"y": [2], "x": 1}})",
     true},
    {"an extra null member counts", R"({"a": 1})", R"({"a": 1, "b": null})", false},
    {"same keys, values of another kind", R"({"a": 1})", R"({"a": 1.0})", false},
    {"a repeated key is its last value", R"({"a": 1, "a": 2})", R"({"a": 2})", true},
    {"a repeated key is not its first value", R"({"a": 1, "a": 2})", R"({"a": 1})", false},
    {"a repeated key around another", R"({"a": 1, "b": 2, "a": 3})", R"({"b": 2, "a": 3})", true},
    {"keys spelt with escapes", R"({"\u0064efault": true})", R"({"default": true})", true},
};

TEST(ValueEquality, FollowsKindsAndIgnoresMemberOrder) {
  std::pmr::monotonic_buffer_resource arena;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value left = read(row.left, arena);
    const Value right = read(row.right, arena);
    EXPECT_EQ(left == right, row.equal);
    // The swapped comparison catches an equality that walks the members of one side only: {"a": 1}
    // against {"a": 1, "b": null} could pass one way and fail the other.
    EXPECT_EQ(right == left, row.equal);
    // Unequal values may share a hash, so only equal pairs are checked. Fractions -0.0 and 0.0
    // differ in their bits but still have to hash alike.
    if (row.equal) {
      EXPECT_EQ(hash(left), hash(right));
    }
  }
}

}  // namespace
}  // namespace tavolin::json
