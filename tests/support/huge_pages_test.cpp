// The memory that large reads are written into: every byte asked for is there, blocks of a huge page or more
// start at a huge page, and each block goes back the way it came (the sanitizer build checks the sizes and
// alignments of every release).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

#include "core/support/huge_pages.h"

namespace tavolin {
namespace {

bool on_huge_page_boundary(const void* bytes) {
  return reinterpret_cast<std::uintptr_t>(bytes) % huge_page_size == 0;
}

const std::vector<std::size_t> sizes = {
    1, 4095, 4096, 4097, huge_page_size - 1, huge_page_size, huge_page_size + 1, 5 * huge_page_size + 12345};

TEST(HugePages, AllocationForFillingHoldsEveryByteAndFreesWithFree) {
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    FilledBytes bytes(static_cast<char*>(allocate_for_filling(size)));
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes.get(), 0x5a, size);
    EXPECT_EQ(bytes[size - 1], 0x5a);
    EXPECT_TRUE(!fills_from_huge_page || size < huge_page_size || on_huge_page_boundary(bytes.get()));
  }
}

TEST(HugePages, AllocationForFillingRefusesASizeNoAlignmentCanHold) {
  EXPECT_EQ(allocate_for_filling(SIZE_MAX - 1), nullptr);
}

TEST(HugePages, ArenaBlocksKeepTheirAlignmentAndLargeOnesStartAtAHugePage) {
  std::pmr::memory_resource& blocks = huge_page_blocks();
  for (const std::size_t alignment : {std::size_t{1}, std::size_t{16}, std::size_t{4096}}) {
    for (const std::size_t size : sizes) {
      SCOPED_TRACE(testing::Message() << size << " aligned to " << alignment);
      void* block = blocks.allocate(size, alignment);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u);
      EXPECT_TRUE(size < huge_page_size || on_huge_page_boundary(block));
      std::memset(block, 0x5a, size);
      blocks.deallocate(block, size, alignment);
    }
  }
}

TEST(HugePages, AnArenaOverHugePageBlocksServesLargeAndSmallRequests) {
  std::pmr::monotonic_buffer_resource arena(4096, &huge_page_blocks());
  std::pmr::vector<std::uint64_t> numbers(&arena);
  for (std::uint64_t n = 0; n < 1'000'000; ++n) numbers.push_back(n);
  std::uint64_t sum = 0;
  for (const std::uint64_t n : numbers) sum += n;
  EXPECT_EQ(sum, 999'999ULL * 1'000'000ULL / 2);
}

}  // namespace
}  // namespace tavolin
