// Walking a text character by character: offsets and lengths as they are, also past 2^31 and 2^32 bytes;
// every code point decoded, and ill-formed sequences cut exactly where ICU's U8_NEXT cuts them.

#include "core/address/characters.h"

#include <sys/mman.h>
#include <unicode/utf8.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::address {
namespace {

struct Visited {
  CodePoint code;
  std::size_t offset;
  std::size_t length;
  friend bool operator==(const Visited&, const Visited&) = default;
};

std::vector<Visited> walk(std::string_view text, std::size_t at_most = SIZE_MAX) {
  std::vector<Visited> visited;
  each_character(text, [&](CodePoint code, std::size_t offset, std::size_t length) {
    visited.push_back({code, offset, length});
    return visited.size() < at_most;
  });
  return visited;
}

TEST(EachCharacter, OffsetsAndLengthsOfEachSequence) {
  const std::vector<Visited> expected = {
      {'a', 0, 1}, {0xE9, 1, 2}, {0x20AC, 3, 3}, {0x1F600, 6, 4}, {'z', 10, 1}};
  EXPECT_EQ(walk("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"), expected);
}

TEST(EachCharacter, DecodesEveryCodePoint) {
  std::size_t wrong = 0;
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    std::uint8_t bytes[U8_MAX_LENGTH] = {};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    const std::vector<Visited> expected = {{static_cast<CodePoint>(c), 0, length}};
    if (walk({reinterpret_cast<const char*>(bytes), length}) != expected && ++wrong <= 10) {
      ADD_FAILURE() << "U+" << std::hex << c << " decoded wrongly";
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// The characters of a short text as ICU's U8_NEXT walks it, ill-formed sequences as -1 (the walk the address
// rules were written against).
struct ShortWalk {
  Visited visited[4];
  std::size_t count = 0;
  friend bool operator==(const ShortWalk& a, const ShortWalk& b) {
    return a.count == b.count && std::equal(a.visited, a.visited + a.count, b.visited);
  }
};

ShortWalk icu_walk(const std::uint8_t* bytes, std::size_t length) {
  ShortWalk walked;
  std::size_t i = 0;
  while (i < length) {
    const std::size_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    walked.visited[walked.count++] = {c, start, i - start};
  }
  return walked;
}

ShortWalk our_walk(const std::uint8_t* bytes, std::size_t length) {
  ShortWalk walked;
  each_character({reinterpret_cast<const char*>(bytes), length},
                 [&](CodePoint c, std::size_t offset, std::size_t size) {
                   walked.visited[walked.count++] = {c, offset, size};
                   return walked.count < 4;
                 });
  return walked;
}

// Every text of one and two bytes, and of three and four bytes whose later bytes are each one of the values
// where UTF-8's rules change (ASCII, the edges of the continuation bytes and of the lead bytes' second-byte
// ranges, lead bytes, bytes that never occur).
TEST(EachCharacter, CutsIllFormedTextAsIcuDoes) {
  const std::initializer_list<std::uint8_t> edges = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                                     0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                                     0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::size_t texts = 0;
  std::size_t wrong = 0;
  const auto check = [&](std::initializer_list<std::uint8_t> text) {
    ++texts;
    const std::uint8_t* bytes = std::data(text);
    if (our_walk(bytes, text.size()) == icu_walk(bytes, text.size())) return;
    if (++wrong > 10) return;
    std::ostringstream hex;
    for (const std::uint8_t byte : text) hex << ' ' << std::hex << unsigned{byte};
    ADD_FAILURE() << "walked differently:" << hex.str();
  };
  for (unsigned first = 0; first < 256; ++first) {
    const auto a = static_cast<std::uint8_t>(first);
    check({a});
    for (unsigned second = 0; second < 256; ++second) {
      const auto b = static_cast<std::uint8_t>(second);
      check({a, b});
      for (const std::uint8_t c : edges) {
        check({a, b, c});
        for (const std::uint8_t d : edges) check({a, b, c, d});
      }
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << texts << " texts";
}

// A view of `size` bytes whose first page holds `start`: mapped without backing, so only that page costs
// memory.
class LargeText {
 public:
  LargeText(std::size_t size, std::string_view start) : size_(size) {
    memory_ =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory_ != MAP_FAILED) std::memcpy(memory_, start.data(), start.size());
  }
  LargeText(const LargeText&) = delete;
  LargeText& operator=(const LargeText&) = delete;
  ~LargeText() {
    if (memory_ != MAP_FAILED) ::munmap(memory_, size_);
  }
  bool mapped() const { return memory_ != MAP_FAILED; }
  std::string_view view() const { return {static_cast<const char*>(memory_), size_}; }

 private:
  std::size_t size_;
  void* memory_;
};

// Texts of 2^31 bytes and more are walked from their start, not taken for empty or for a few bytes: the walk
// is stopped after five characters, so only the first page is read.
TEST(EachCharacter, TextsOf2GiBAndMoreAreWalked) {
  for (const std::size_t size : {(std::size_t{1} << 31), (std::size_t{1} << 32) + 2}) {
    SCOPED_TRACE(size);
    const LargeText text(size, "http://a.example/");
    if (!text.mapped()) GTEST_SKIP() << "cannot map " << size << " bytes of address space";
    const std::vector<Visited> expected = {{'h', 0, 1}, {'t', 1, 1}, {'t', 2, 1}, {'p', 3, 1}, {':', 4, 1}};
    EXPECT_EQ(walk(text.view(), 5), expected);
  }
}

}  // namespace
}  // namespace tavolin::address
