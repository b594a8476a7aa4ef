/*
 * Sums the memory of all tabs, then walks a sorted copy, subtracting each chosen tab until the
 * remainder fits the budget.
 */
#include "core/memory/select_tabs_to_rest.h"

#include <algorithm>

#include "core/support/saturating.h"

namespace tavolin::memory {

using boundary::TabMemory;

std::vector<std::uint64_t> select_tabs_to_rest(std::vector<TabMemory> tabs, std::uint64_t budgetBytes) {
  std::uint64_t total = 0;
  for (const TabMemory& tab : tabs) tavolin::saturating_add(total, tab.memoryBytes);

  // Stable, so tabs with equal lastUsed keep the caller's order.
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const TabMemory& a, const TabMemory& b) { return a.lastUsed < b.lastUsed; });
  std::vector<std::uint64_t> chosen;
  for (const TabMemory& tab : tabs) {
    if (total <= budgetBytes) break;
    if (tab.memoryBytes == 0) continue;
    chosen.push_back(tab.id);
    // After a saturated sum, total can be below this tab's memory; clamping to 0 prevents unsigned
    // wraparound.
    total = total > tab.memoryBytes ? total - tab.memoryBytes : 0;
  }
  return chosen;
}

}  // namespace tavolin::memory
