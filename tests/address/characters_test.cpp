// Walking a text character by character: offsets and lengths as they are, also past 2^31 and 2^32 bytes.

#include "core/address/characters.h"

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin_core::address {
namespace {

struct Visited {
  UChar32 code;
  std::size_t offset;
  std::size_t length;
  friend bool operator==(const Visited&, const Visited&) = default;
};

std::vector<Visited> walk(std::string_view text, std::size_t at_most = SIZE_MAX) {
  std::vector<Visited> visited;
  each_character(text, [&](UChar32 code, std::size_t offset, std::size_t length) {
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
}  // namespace tavolin_core::address
