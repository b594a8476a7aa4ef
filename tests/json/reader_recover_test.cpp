// Reading on after a failure that leaves the text before it sound: the rest is checked exactly as skip()
// would check it, from where the reader stopped, and a caller can go on reading where it chose to recover to.

#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/failure.h"
#include "core/json/reader.h"
#include "core/json/value.h"

namespace tavolin::json {
namespace {

std::string describe(const Failure& failure) {
  return std::string(failure.kind == FailureKind::syntax ? "syntax" : "shape") + " at column " +
         std::to_string(failure.column);
}

std::string skipped(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  if (reader.skip() && reader.end()) return "accepted";
  return describe(reader.failure());
}

TEST(ReaderRecover, GoesOnAsSkipWould) {
  struct Row {
    const char* name;
    std::string_view input;
    std::string kept;   // the failure of reading the document as a kept value
    std::string after;  // recover(0) and end(): always what skip() and end() find
  };
  const Row rows[] = {
      {"bad UTF-8, sound after", "[\"\xff\", 1]", "syntax at column 3", "accepted"},
      {"bad UTF-8, a syntax fault after", "[\"\xff\", 1,]", "syntax at column 3", "syntax at column 9"},
      {"bad UTF-8, then a control byte in the same string", "[\"\xff\x01\"]", "syntax at column 3",
       "syntax at column 4"},
      {"a lone high half before an escaped quote", R"(["\ud800\"x", 2])", "syntax at column 10", "accepted"},
      {"a lone low half, the string going on", R"(["\udc00\n\"", 2])", "syntax at column 8", "accepted"},
      {"a high half before a low half's bad escape", R"(["\ud800\q"])", "syntax at column 10",
       "syntax at column 10"},
      {"a number too large, sound after", R"([1e400, {"a": [true]}])", "syntax at column 6", "accepted"},
      {"a number too large, a bad literal after", R"([1e400, nul])", "syntax at column 6",
       "syntax at column 12"},
      {"bad UTF-8 in a kept member name", "[{\"\xff\": [1, 2]}, 3]", "syntax at column 4", "accepted"},
      {"bad UTF-8 in a name with no colon after it", "[{\"\xff\" 1}]", "syntax at column 4",
       "syntax at column 7"},
      {"deep inside", "[[[{\"a\": [\"\xff\"]}]], \"tail\"]", "syntax at column 12", "accepted"},
      {"deep inside, a bracket missing after", "[[[{\"a\": [\"\xff\"]}], \"tail\"]", "syntax at column 12",
       "syntax at column 25"},
      {"a skipped member's bad escape after", "{\"a\": \"\xff\", \"b\": \"\\x\"}", "syntax at column 8",
       "syntax at column 19"},
      {"a control byte is no JSON", "[\"a\x01\", 1]", "syntax at column 4", "syntax at column 4"},
      {"a bad escape is no JSON", R"(["a\x", 1])", "syntax at column 5", "syntax at column 5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::pmr::monotonic_buffer_resource arena;
    Reader reader(row.input, arena);
    Value value;
    ASSERT_FALSE(reader.value(value));
    EXPECT_EQ(describe(reader.failure()), row.kept);
    std::string after = "accepted";
    if (!reader.recover(0) || !reader.end()) after = describe(reader.failure());
    EXPECT_EQ(after, row.after);
    EXPECT_EQ(after, skipped(row.input));
  }
}

// Recovering to the level of the array or object being read, its reading goes on with the next element.
TEST(ReaderRecover, ReadingGoesOnAtTheLevelRecoveredTo) {
  const std::string_view input = "[[\"\xff\", {\"x\": 2}], \"next\", [1e400], {\"a\": 1, \"a\": 2}, 3, 4]";
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  std::vector<std::string> seen;
  const bool read = reader.array([&] {
    const std::size_t depth = reader.depth();
    const char next = reader.peek();
    bool ok = false;
    if (next == '{') {
      bool first = true;
      ok = reader.object([&](std::string_view) {
        if (!first) return reader.repeated_member();
        first = false;
        return reader.skip();
      });
    } else {
      Value value;
      ok = reader.value(value);
      if (ok) {
        if (const auto* text = value.get_if<std::string_view>()) seen.emplace_back(*text);
        if (const auto* number = value.get_if<Number>())
          seen.push_back(std::to_string(std::get<std::uint64_t>(*number)));
      }
    }
    if (ok) return true;
    seen.push_back(describe(reader.failure()));
    return reader.recover(depth);
  });
  ASSERT_TRUE(read) << describe(reader.failure());
  EXPECT_TRUE(reader.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"syntax at column 4", "next", "syntax at column 32",
                                            "shape at column 47", "3", "4"}));
}

// After a shape failure the reader goes on from where it stopped: past a repeated member's value, past an
// object missing a member, past a value of the wrong kind.
TEST(ReaderRecover, AfterShapeFailures) {
  struct Row {
    const char* name;
    std::string_view input;
    std::string after;
  };
  const Row rows[] = {
      {"a repeated member, its value sound", R"([{"a": 1, "a": [2, {}]}, 5])", "accepted"},
      {"a repeated member, its value no JSON", R"([{"a": 1, "a": [2, }]}, 5])", "syntax at column 20"},
      {"a string where a number belongs", R"([{"a": "x"}, 5])", "accepted"},
      {"a missing member, a fault after", R"([{"b": 1}, 5,])", "syntax at column 14"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::pmr::monotonic_buffer_resource arena;
    Reader reader(row.input, arena);
    bool seen_a = false;
    const bool read = reader.array([&] {
      if (reader.peek() != '{') return reader.skip();
      const bool ok = reader.object([&](std::string_view name) {
        if (name != "a") return reader.skip();
        if (seen_a) return reader.repeated_member();
        seen_a = true;
        if (reader.peek() == '"') return reader.wrong_kind();
        return reader.skip();
      });
      return ok && (seen_a || reader.missing_member());
    });
    ASSERT_FALSE(read);
    EXPECT_EQ(reader.failure().kind, FailureKind::shape);
    std::string after = "accepted";
    if (!reader.recover(0) || !reader.end()) after = describe(reader.failure());
    EXPECT_EQ(after, row.after);
  }
}

}  // namespace
}  // namespace tavolin::json
