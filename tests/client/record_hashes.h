#pragma once
// Hashes of the client's records, for tests that keep them in hashed containers.

#include <cstddef>
#include <functional>
#include <string>

#include "core/client/operations.h"

namespace tavolin_client_tests {

// Mixes a value into a hash seed.
inline std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace tavolin_client_tests

template <>
struct std::hash<tavolin::client::ArcSidebarExport> {
  std::size_t operator()(const tavolin::client::ArcSidebarExport& e) const noexcept {
    std::size_t seed = std::hash<std::string>{}(e.file);
    for (const std::uint32_t count : {e.spaces, e.pinnedTabs, e.folders, e.favorites, e.skipped}) {
      seed = tavolin_client_tests::combine(seed, count);
    }
    return seed;
  }
};
template <>
struct std::hash<tavolin::client::TabMemory> {
  std::size_t operator()(const tavolin::client::TabMemory& t) const noexcept {
    using tavolin_client_tests::combine;
    return combine(combine(std::hash<std::uint64_t>{}(t.id), t.memoryBytes), t.lastUsed);
  }
};
