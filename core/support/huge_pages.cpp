#include "core/support/huge_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace tavolin {

namespace {

constexpr std::size_t small_page = 4096;
constexpr std::size_t huge_page = huge_page_size;

class HugePageBlocks final : public std::pmr::memory_resource {
  static std::align_val_t alignment_for(std::size_t bytes, std::size_t alignment) {
    return std::align_val_t{bytes >= huge_page ? std::max(alignment, huge_page) : alignment};
  }

  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    void* block = ::operator new(bytes, alignment_for(bytes, alignment));
    if (bytes >= huge_page) prefer_huge_pages(block, bytes);
    return block;
  }

  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    ::operator delete(block, alignment_for(bytes, alignment));
  }

  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

void prefer_huge_pages(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const auto start = (first + small_page - 1) & ~(small_page - 1);
  const auto end = (first + size) & ~(small_page - 1);
  // Refused only where the kernel has no huge pages to give; then the small ones serve.
  if (end > start) static_cast<void>(::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE));
#else
  static_cast<void>(data);
  static_cast<void>(size);
#endif
}

void* allocate_for_filling(std::size_t size) {
#ifdef _WIN32
  return std::malloc(size);
#else
  if (size < huge_page) return std::malloc(size);
  if (size > SIZE_MAX - huge_page) return nullptr;
  // aligned_alloc wants a whole number of alignments.
  void* bytes = std::aligned_alloc(huge_page, (size + huge_page - 1) & ~(huge_page - 1));
  if (bytes != nullptr) prefer_huge_pages(bytes, size);
  return bytes;
#endif
}

std::pmr::memory_resource& huge_page_blocks() {
  // Made at the first use and never destroyed (its storage is plain bytes, which have no destructor to run
  // at exit): a read on a thread that nobody joins may still take blocks through it while the process ends.
  // A destroyed resource would send it to a pure virtual function.
  alignas(HugePageBlocks) static std::byte storage[sizeof(HugePageBlocks)];
  static HugePageBlocks* const blocks = std::construct_at(reinterpret_cast<HugePageBlocks*>(storage));
  return *blocks;
}

}  // namespace tavolin
