// The member names a record sees: object() hands each name to its callback unescaped, and a name holding half
// a surrogate pair arrives with U+FFFD in that half's place, whichever half it is, where a kept value refuses
// it.

#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.h"

namespace tavolin::json {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The names object() hands to its callback for `input`, each member's value skipped, in order.
std::vector<std::string> names_seen(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  std::vector<std::string> names;
  const bool ok = reader.object([&](std::string_view name) {
    names.emplace_back(name);
    return reader.skip();
  });
  EXPECT_TRUE(ok && reader.end()) << "refused at line " << reader.failure().line << ", column "
                                  << reader.failure().column;
  return names;
}

std::string with_replacement(std::string_view before, std::string_view after) {
  return std::string(before) + std::string(replacement) + std::string(after);
}

TEST(ReaderMemberNames, ObjectHandsEachNameUnescaped) {
  struct Row {
    const char* name;
    std::string input;
    std::string seen;
  };
  const Row rows[] = {
      {"plain", R"({"title": 1})", "title"},
      {"empty", R"({"": 1})", ""},
      {"escaped", R"({"a\nb\"c\u00e9": 1})", "a\nb\"c\xC3\xA9"},
      {"lone high", R"({"x\ud800y": 1})", with_replacement("x", "y")},
      {"lone low", R"({"x\udc00y": 1})", with_replacement("x", "y")},
      {"lone low, capital hex", R"({"x\uDFFFy": 1})", with_replacement("x", "y")},
      {"lone high at the end", R"({"x\ud800": 1})", with_replacement("x", "")},
      {"lone low at the end", R"({"x\udc00": 1})", with_replacement("x", "")},
      {"pair", R"({"x\ud83d\ude00y": 1})", "x\xF0\x9F\x98\x80y"},
      {"high before a plain escape", R"({"\ud800\u0041": 1})", with_replacement("", "A")},
      {"two highs", R"({"\ud800\ud800": 1})", with_replacement("", std::string(replacement))},
      {"reversed pair", R"({"\udc00\ud800": 1})", with_replacement("", std::string(replacement))},
      {"lone low then a pair", R"({"\udc00\ud83d\ude00!": 1})", with_replacement("", "\xF0\x9F\x98\x80!")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(names_seen(row.input), std::vector<std::string>{row.seen});
  }
}

// Names that differ only after a lone surrogate stay different names, so a record can tell them apart.
TEST(ReaderMemberNames, EveryMemberOfTheObjectKeepsItsOwnName) {
  EXPECT_EQ(names_seen(R"({"\udc00a": 1, "\udc00b": {"c\ud800": []}, "d": "\udc00"})"),
            (std::vector<std::string>{with_replacement("", "a"), with_replacement("", "b"), "d"}));
}

}  // namespace
}  // namespace tavolin::json
