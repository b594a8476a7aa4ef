#pragma once
// Memory that is filled soon after it is taken is first touched page by page, and every first touch of a
// small page is a fault the kernel answers on its own: thousands for a buffer of a few MiB, and the largest
// cost of a whole read on machines where faults are dear. Where the kernel hands out huge pages on request,
// asking for them turns those faults into a few. Only ever a hint: without it everything works the same, more
// slowly.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <memory_resource>

namespace tavolin {

// The size of a huge page on the platforms that have them on request (x86-64 and AArch64 Linux).
inline constexpr std::size_t huge_page_size = std::size_t{2} << 20;

// Whether allocate_for_filling starts large blocks at a huge page: not on Windows, which gives no huge pages
// on request and no aligned block that std::free may release.
#ifdef _WIN32
inline constexpr bool fills_from_huge_page = false;
#else
inline constexpr bool fills_from_huge_page = true;
#endif

// Hints the whole 4 KiB pages inside [data, data + size); nothing where the platform has no such hint.
void prefer_huge_pages(void* data, std::size_t size);

// Room for `size` bytes, released with std::free, so it may cross a C interface; null when there is none.
// From a size of one huge page it starts at a huge page's boundary and is hinted, so that it lies on huge
// pages from its first byte: a block that only starts somewhere inside one leaves its first and last
// (partly filled) huge pages to small ones.
void* allocate_for_filling(std::size_t size);

struct FreeBytes {
  void operator()(char* bytes) const { std::free(bytes); }
};
using FilledBytes = std::unique_ptr<char[], FreeBytes>;

// An upstream for arenas: a block of a huge page or more is aligned to a huge page and hinted; smaller ones
// come from the global operator new as they would anyway. It holds no state, so one serves every thread.
std::pmr::memory_resource& huge_page_blocks();

}  // namespace tavolin
