// Which tabs are put to rest for a budget, and in which order. The saturation rows are built so that a
// wrapping sum, a wrapping difference or an exact (wider) sum would each choose a different list.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/memory/select_tabs_to_rest.h"

namespace tavolin::memory {
namespace {

using boundary::TabMemory;

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

struct Row {
  std::string name;  // letters, digits and "_" only: it names the test case
  std::vector<TabMemory> tabs;
  std::uint64_t budget;
  std::vector<std::uint64_t> expected;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Many tabs sharing three lastUsed values, interleaved: enough of them that an unstable sort would reorder
// the ties.
Row ties_in_a_long_list() {
  Row row{"ties_in_a_long_list_keep_their_order", {}, 0, {}};
  constexpr std::uint64_t count = 300;
  for (std::uint64_t id = 0; id < count; ++id) row.tabs.push_back({id, 1, 2 - id % 3});
  for (std::uint64_t last_used = 0; last_used < 3; ++last_used) {
    for (std::uint64_t id = 0; id < count; ++id) {
      if (2 - id % 3 == last_used) row.expected.push_back(id);
    }
  }
  return row;
}

std::vector<Row> rows() {
  // A, B and C as ids 10, 20 and 30.
  const std::vector<TabMemory> abc = {{10, 100, 5}, {20, 100, 1}, {30, 100, 5}};

  std::vector<Row> table = {
      {"empty_list_budget_0", {}, 0, {}},
      {"empty_list_largest_budget", {}, most, {}},
      {"total_equal_to_budget", {{1, 100, 1}, {2, 50, 2}}, 150, {}},
      {"total_below_budget", {{1, 100, 1}, {2, 50, 2}}, 1000, {}},
      {"one_byte_over_budget", {{1, 100, 1}, {2, 50, 2}}, 149, {1}},
      {"budget_0_rests_every_tab_least_recent_first", {{1, 10, 3}, {2, 20, 1}, {3, 30, 2}}, 0, {2, 3, 1}},
      {"order_is_last_use_not_id_or_size", {{1, 300, 30}, {2, 100, 10}, {3, 200, 20}}, 300, {2, 3}},
      {"one_large_tab_is_enough", {{1, 10, 1}, {2, 1000, 2}, {3, 10, 3}}, 100, {1, 2}},
      {"zero_memory_tab_passed_over_when_least_recent", {{1, 0, 0}, {2, 100, 5}, {3, 100, 9}}, 150, {2}},
      {"zero_memory_tabs_never_chosen_budget_0",
       {{1, 0, 0}, {2, 100, 5}, {3, 0, 6}, {4, 100, 9}, {5, 0, 10}},
       0,
       {2, 4}},
      {"only_zero_memory_tabs", {{1, 0, 0}, {2, 0, 1}}, 0, {}},
      {"a_b_c_budget_150", abc, 150, {20, 10}},
      {"a_b_c_budget_200", abc, 200, {20}},
      {"same_id_twice_both_chosen", {{7, 100, 1}, {7, 100, 2}, {8, 100, 3}}, 100, {7, 7}},
      {"equal_last_use_keeps_given_order", {{5, 10, 7}, {3, 10, 7}, {9, 10, 2}, {1, 10, 7}}, 0, {9, 5, 3, 1}},
      {"largest_last_use_values", {{1, 10, most}, {2, 10, most - 1}, {3, 10, 0}}, 0, {3, 2, 1}},
      {"largest_ids_returned_unchanged", {{most, 10, 1}, {0, 10, 2}}, 0, {most, 0}},

      // A wrapping sum would be 9, within the budget, and rest nothing.
      {"sum_saturates_instead_of_wrapping", {{1, most, 1}, {2, 10, 2}}, 10, {1}},
      // An exact sum would still be 5 over after the first tab and go on to rest all three.
      {"saturated_total_less_rested_stops_early", {{1, most, 1}, {2, most, 2}, {3, 5, 3}}, 3, {1}},
      // After the first two the saturated total is 1 - (most - 1): 0 when the difference saturates, 3 when it
      // wraps, which would go on to rest the third tab.
      {"difference_saturates_at_0", {{1, most - 1, 1}, {2, most - 1, 2}, {3, 1, 3}}, 0, {1, 2}},
      {"saturated_total_equal_to_largest_budget", {{1, most, 1}, {2, most, 2}}, most, {}},
  };
  table.push_back(ties_in_a_long_list());
  return table;
}

class SelectTabsToRest : public testing::TestWithParam<Row> {};

TEST_P(SelectTabsToRest, ChosenIdsInOrder) {
  const Row& row = GetParam();
  EXPECT_EQ(select_tabs_to_rest(row.tabs, row.budget), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Budget, SelectTabsToRest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace tavolin::memory
