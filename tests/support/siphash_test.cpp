// The keyed hash behind the import's id tables: its rounds against the published SipHash vectors, and the
// process key that makes it unpredictable.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/support/siphash.h"

namespace tavolin {
namespace {

// The reference key 00 01 … 0f, and messages 00 01 … of each length.
constexpr SipKey reference_key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};

std::string counting_bytes(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST(SipHash, TwoFourMatchesThePublishedVectors) {
  struct Row {
    std::size_t length;
    std::uint64_t expected;
  };
  // Lengths around each eight-byte boundary, where the last block's padding changes.
  const Row rows[] = {{0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {7, 0xab0200f58b01d137ULL},
                      {8, 0x93f5f5799a932462ULL},  {9, 0x9e0082df0ba9e4b0ULL},  {15, 0xa129ca6149be45e5ULL},
                      {16, 0x3f2acc7f57c29bdbULL}, {31, 0x32d892fad841c342ULL}, {63, 0x958a324ceb064572ULL}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.length);
    EXPECT_EQ(siphash24(reference_key, counting_bytes(row.length)), row.expected);
  }
}

TEST(SipHash, OneThreeMatchesTheReferenceImplementation) {
  EXPECT_EQ(siphash13(SipKey{0, 0}, ""), 0xd1fba762150c532cULL);
}

// The bytes decide, however they are handed over.
TEST(SipHash, PiecesMakeNoDifference) {
  const std::string whole = counting_bytes(40);
  for (const std::size_t cut : {0UL, 1UL, 7UL, 8UL, 9UL, 23UL, 40UL}) {
    SCOPED_TRACE(cut);
    SipHasher hasher(reference_key, 2, 4);
    hasher.write(std::string_view(whole).substr(0, cut));
    hasher.write(std::string_view(whole).substr(cut));
    EXPECT_EQ(hasher.finish(), siphash24(reference_key, whole));
  }
  SipHasher words(reference_key, 2, 4);
  words.write_u64(0x0706050403020100ULL);
  EXPECT_EQ(words.finish(), 0x93f5f5799a932462ULL);
}

TEST(SipHash, TheKeyDecides) {
  const std::string id = "5B8F2C6E-1D4A-4F0B-9C3E-7A2D1E0F4B6C";
  EXPECT_NE(siphash13(SipKey{1, 2}, id), siphash13(SipKey{1, 3}, id));
  EXPECT_NE(siphash13(SipKey{1, 2}, id), siphash13(SipKey{2, 2}, id));
  EXPECT_EQ(siphash13(SipKey{1, 2}, id), siphash13(SipKey{1, 2}, id));
}

// One key for the whole process, the same from every thread, and not a fixed one.
TEST(SipHash, TheProcessKeyIsDrawnOnce) {
  const SipKey& first = process_hash_key();
  std::vector<const SipKey*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &process_hash_key(); });
  for (auto& thread : threads) thread.join();
  for (const SipKey* key : seen) EXPECT_EQ(key, &first);
  EXPECT_NE(first, (SipKey{0, 0}));
  EXPECT_EQ(KeyedTextHash{}("abc"), siphash13(first, "abc"));
}

}  // namespace
}  // namespace tavolin
