#pragma once
// An inclusive range of Unicode code points, the unit of the character tables.

namespace tavolin::address {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

}  // namespace tavolin::address
