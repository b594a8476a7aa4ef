#pragma once
// Which tabs to put to rest so that the memory their tabs hold fits a budget: the least recently used first,
// tabs holding no memory passed over, stopping as soon as the total fits.

#include <cstdint>
#include <vector>

namespace tavolin::memory {

struct TabMemory {
  std::uint64_t id = 0;  // the caller's, returned unchanged and never compared
  std::uint64_t memoryBytes = 0;
  std::uint64_t lastUsed = 0;  // only the order matters: smaller means used longer ago

  friend bool operator==(const TabMemory&, const TabMemory&) = default;
};

// The ids chosen, in the order chosen. Totals saturate at the largest u64.
std::vector<std::uint64_t> select_tabs_to_rest(std::vector<TabMemory> tabs, std::uint64_t budgetBytes);

}  // namespace tavolin::memory
