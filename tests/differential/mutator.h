#pragma once
// Seeded mutation of the fuzzers' seed corpora, for tests that must make the same documents on every run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolin_fuzz {

// Seeded mutation of the fuzzer's seeds. std::mt19937's output is fixed by the standard, and only its raw
// output is used (the distributions are not), so every platform makes the same documents.
class Mutator {
 public:
  explicit Mutator(std::vector<std::string> seeds) : seeds_(std::move(seeds)) {}

  // A seed with one or two edits of any kind, most of them at the level of bytes.
  std::string next() {
    std::string text = seeds_[below(seeds_.size())];
    const std::size_t edits = 1 + below(2);
    for (std::size_t i = 0; i < edits; ++i) mutate(text);
    return text;
  }

  // A seed with a few edits that mostly keep it JSON and change what refers to what: strings swapped or
  // copied (ids, labels, member names), a listed string dropped, one keyword traded for another; now and then
  // an edit of any kind.
  std::string next_structured() {
    std::string text = seeds_[below(seeds_.size())];
    const std::size_t edits = 1 + below(3);
    for (std::size_t i = 0; i < edits; ++i) {
      if (below(8) == 0) {
        mutate(text);
      } else {
        restructure(text);
      }
    }
    return text;
  }

 private:
  struct Span {
    std::size_t begin;  // the opening quote
    std::size_t end;    // just after the closing quote
  };

  // Every string literal of a JSON text, quotes included.
  static std::vector<Span> strings(const std::string& text) {
    std::vector<Span> spans;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '"') continue;
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? std::size_t{2} : std::size_t{1};
      if (j >= text.size()) break;
      spans.push_back({i, j + 1});
      i = j;
    }
    return spans;
  }

  void restructure(std::string& text) {
    static constexpr std::string_view words[] = {R"("list")",
                                                 R"("splitView")",
                                                 R"("tab")",
                                                 R"("pinned")",
                                                 R"("unpinned")",
                                                 "true",
                                                 "false",
                                                 "null",
                                                 "{}",
                                                 "[]",
                                                 "1",
                                                 R"({"default": true})"};
    const std::vector<Span> spans = strings(text);
    switch (below(4)) {
      case 0: {  // two strings swapped
        if (spans.size() < 2) break;
        Span a = spans[below(spans.size())];
        Span b = spans[below(spans.size())];
        if (a.begin > b.begin) std::swap(a, b);
        if (a.begin == b.begin) break;
        const std::string first = text.substr(a.begin, a.end - a.begin);
        const std::string second = text.substr(b.begin, b.end - b.begin);
        text.replace(b.begin, b.end - b.begin, first);
        text.replace(a.begin, a.end - a.begin, second);
        break;
      }
      case 1: {  // a string replaced by a copy of another
        if (spans.empty()) break;
        const Span from = spans[below(spans.size())];
        const Span to = spans[below(spans.size())];
        text.replace(to.begin, to.end - to.begin, text.substr(from.begin, from.end - from.begin));
        break;
      }
      case 2: {  // a listed string dropped with the comma before it
        if (spans.empty()) break;
        const Span s = spans[below(spans.size())];
        std::size_t after = s.end;
        while (after < text.size() && text[after] == ' ') ++after;
        if (after < text.size() && text[after] == ':') break;
        std::size_t before = s.begin;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\n')) --before;
        if (before > 0 && text[before - 1] == ',') text.erase(before - 1, s.end - before + 1);
        break;
      }
      default: {  // one keyword traded for another
        const std::string_view from = words[below(std::size(words))];
        const std::size_t at = text.find(from, below(text.size() + 1));
        if (at != std::string::npos) text.replace(at, from.size(), words[below(std::size(words))]);
        break;
      }
    }
  }

  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_() % n); }

  // A random position of one of `bytes` in the text, or npos when there is none.
  std::size_t some(const std::string& text, std::string_view bytes) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (bytes.find(text[i]) != std::string_view::npos) found.push_back(i);
    }
    return found.empty() ? std::string::npos : found[below(found.size())];
  }

  void mutate(std::string& text) {
    static constexpr char byte_list[] =
        "\x00\x01\x1f \x7f\x80\xbf\xc0\xc1\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\xff\"\\{}[],:-+.0129eEu\n\t\r\f";
    static constexpr std::string_view bytes(byte_list, sizeof byte_list - 1);
    static constexpr std::string_view pieces[] = {R"(\u0000)",
                                                  R"(\ud800)",
                                                  R"(\udc00)",
                                                  R"(\ud83d\ude00)",
                                                  "-0",
                                                  "1e309",
                                                  "18446744073709551616",
                                                  "[",
                                                  "]",
                                                  "{}",
                                                  ",",
                                                  "\"",
                                                  ":",
                                                  "null",
                                                  "\xef\xbb\xbf",
                                                  "\xf4\x90\x80\x80",
                                                  "\xed\xa0\x80",
                                                  "\xc0\x80",
                                                  R"("k":1,)"};
    // Pieces that keep a string well formed, and numbers that keep a number well formed: these mutants mostly
    // stay JSON, so that values get compared and not only refusals.
    static constexpr std::string_view in_string[] = {
        R"(\u00e9)", R"(\ud83d\ude00)", R"(\uDBFF\uDFFF)", R"(\u0000)",        R"(\/)",        R"(\\)",
        R"(\")",     "\xc3\xa9",        "\xe2\x82\xac",    "\xf4\x8f\xbf\xbf", "\xef\xbb\xbf", "\x7f",
        R"(\ud800)", "\xed\xa0\x80",    "\xc0\x80"};
    static constexpr std::string_view numbers[] = {"-0",
                                                   "0.0",
                                                   "-0.0",
                                                   "1e308",
                                                   "1.7976931348623158e308",
                                                   "5e-324",
                                                   "2.5e-324",
                                                   "2.4e-324",
                                                   "1e-400",
                                                   "9007199254740993",
                                                   "9223372036854775807",
                                                   "9223372036854775808",
                                                   "18446744073709551615",
                                                   "18446744073709551616",
                                                   "-9223372036854775808",
                                                   "-9223372036854775809",
                                                   "123456789012345678901234567890",
                                                   "0.1e-2",
                                                   "-1.5E+3",
                                                   "1e309"};
    const std::size_t at = below(text.size() + 1);
    switch (below(10)) {
      case 0:  // a byte replaced by any byte
        if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
        break;
      case 1:  // a byte replaced by one that matters to JSON or UTF-8
        if (!text.empty()) text[below(text.size())] = bytes[below(bytes.size())];
        break;
      case 2:  // a tricky piece inserted anywhere
        text.insert(at, pieces[below(std::size(pieces))]);
        break;
      case 3:  // a short run deleted
        text.erase(std::min(at, text.size()), 1 + below(8));
        break;
      case 4: {  // spliced with another seed
        const std::string& other = seeds_[below(seeds_.size())];
        text = text.substr(0, at) + other.substr(below(other.size() + 1));
        break;
      }
      case 5:  // cut short
        text.resize(at);
        break;
      case 6: {  // inserted after a quote, most often inside a string
        const std::size_t quote = some(text, "\"");
        if (quote != std::string::npos) text.insert(quote + 1, in_string[below(std::size(in_string))]);
        break;
      }
      case 7: {  // a number replaced by one at the edges
        const std::size_t digit = some(text, "0123456789");
        if (digit == std::string::npos) break;
        std::size_t first = digit;
        while (first > 0 &&
               std::string_view("0123456789.eE+-").find(text[first - 1]) != std::string_view::npos) {
          --first;
        }
        std::size_t last = digit;
        while (last < text.size() &&
               std::string_view("0123456789.eE+-").find(text[last]) != std::string_view::npos) {
          ++last;
        }
        text.replace(first, last - first, numbers[below(std::size(numbers))]);
        break;
      }
      case 8: {  // whitespace after a structural byte
        static constexpr std::string_view blanks[] = {" ", "\t", "\n", "\r\n", "\f"};
        const std::size_t structural = some(text, "[]{},:");
        if (structural != std::string::npos) text.insert(structural + 1, blanks[below(std::size(blanks))]);
        break;
      }
      default:  // wrapped in an array, or another member added to an object
        if (!text.empty() && text.front() == '{' && below(2) == 0) {
          text.insert(1, R"("added": [1, "two", {"three": null}],)");
        } else {
          text = "[" + text + "]";
        }
        break;
    }
  }

  std::vector<std::string> seeds_;
  std::mt19937 engine_{20240613};
};

inline std::vector<std::string> fuzz_seeds(std::string_view corpus, std::size_t largest = SIZE_MAX) {
  const std::filesystem::path folder = std::filesystem::path(TAVOLIN_SOURCE_DIR) / "fuzz/corpus" / corpus;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> seeds;
  for (const auto& path : paths) {
    if (std::filesystem::file_size(path) > largest) continue;
    std::ifstream file(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return seeds;
}

}  // namespace tavolin_fuzz
