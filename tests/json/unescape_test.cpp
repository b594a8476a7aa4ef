// Unescaping a string whose syntax is sound: every escape, surrogate pairs joined, and lone halves replaced
// with the offset of the first one's last digit reported.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/json/unescape.h"

namespace tavolin::json {
namespace {

// Each row goes through both entry points: unescape fills a buffer given by the caller, returns
// the length and reports the first lone half, while unescaped takes a CheckedString and yields the
// text alone.
TEST(Unescape, EveryEscapeAndWhereTheFirstLoneHalfEnds) {
  constexpr std::size_t none = std::string_view::npos;
  struct Row {
    const char* name;
    std::string_view raw;
    std::string_view text;
    std::size_t first_lone;
  };
  const Row rows[] = {
      {"empty", "", "", none},
      {"plain", "abc", "abc", none},
      {"two-byte escapes", R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t", none},
      {"runs around escapes", R"(https:\/\/a.example\/b)", "https://a.example/b", none},
      {"one, two and three UTF-8 bytes", R"(\u0041\u00e9\u20AC)", "A\xC3\xA9\xE2\x82\xAC", none},
      {"NUL stands for one byte", R"(\u0000)", std::string_view("\0", 1), none},
      {"a pair", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", none},
      {"lone high at the end", R"(a\ud800)", "a\xEF\xBF\xBD", 6},
      {"lone high before a plain byte", R"(\ud800x)", "\xEF\xBF\xBDx", 5},
      {"high before another high", R"(\ud83d\ud83d)", "\xEF\xBF\xBD\xEF\xBF\xBD", 5},
      {"high before a two-byte escape", R"(\ud83d\n)", "\xEF\xBF\xBD\n", 5},
      {"lone low", R"(x\udc00y)", "x\xEF\xBF\xBDy", 6},
      {"low then high: two lone halves", R"(\udc00\ud800)", "\xEF\xBF\xBD\xEF\xBF\xBD", 5},
      {"a lone half after a pair", R"(\ud83d\ude00\udc00)", "\xF0\x9F\x98\x80\xEF\xBF\xBD", 17},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out(row.raw.size(), '?');
    // Starting from 0, a row that expects npos passes only if unescape sets it.
    std::size_t first_lone = 0;
    out.resize(unescape(row.raw, out.data(), first_lone));
    EXPECT_EQ(out, row.text);
    EXPECT_EQ(first_lone, row.first_lone);
    EXPECT_EQ(unescaped(CheckedString{row.raw, true}), row.text);
  }
}

TEST(Unescape, TextWrittenWithoutEscapesIsTakenAsItIs) {
  // The flag decides, not the bytes: with false the backslash stays.
  EXPECT_EQ(unescaped(CheckedString{R"(a\/b)", false}), R"(a\/b)");
}

}  // namespace
}  // namespace tavolin::json
