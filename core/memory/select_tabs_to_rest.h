#pragma once
// Which tabs to put to rest so that the memory their tabs hold fits a budget: the least recently used first,
// tabs holding no memory passed over, stopping as soon as the total fits.

#include <cstdint>
#include <vector>

#include "core/boundary/records.h"

namespace tavolin::memory {

// The ids chosen, in the order chosen. Totals saturate at the largest u64.
std::vector<std::uint64_t> select_tabs_to_rest(std::vector<boundary::TabMemory> tabs,
                                               std::uint64_t budgetBytes);

}  // namespace tavolin::memory
