#pragma once
// A large StorableSidebar.json made up for the benchmarks, shaped like the ones Arc writes: pretty-printed
// with slashes escaped, about half of its bytes in the sync mirror beside the sidebar (copies of the item
// records with long base64 record fields, which the import skips), the other half in the sidebar itself:
// several spaces over default and custom profiles, pinned and unpinned sections, nested folders, split views,
// favourites, items listed as id-then-record pairs in no particular order, titles with non-ASCII text and
// escapes, timestamps.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavolin_bench {

inline constexpr std::uint64_t default_sidebar_seed = 20240613;

// The document's bytes: the same for the same size and seed, and never longer than `target_bytes` for targets
// of 1 MiB and more (it falls short by less than one mirror record).
std::string synthetic_sidebar(std::size_t target_bytes, std::uint64_t seed = default_sidebar_seed);

}  // namespace tavolin_bench
