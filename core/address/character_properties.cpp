/*
 * Answers character properties from sorted range tables. The compiler checks the order of the
 * tables, because in_ranges finds a character by binary search and would miss some in an unsorted
 * table. The property functions settle everything below 0x80 themselves, negative values included,
 * so only codes from 0x80 up reach a search.
 */
#include "core/address/character_properties.h"

#include <algorithm>
#include <span>

#include "core/address/character_tables.h"

namespace tavolin::address {

namespace {

constexpr bool sorted_and_disjoint(std::span<const CodePointRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last || ranges[i].last > 0x10FFFF) return false;
    // Ranges may touch, as 0x41-0x5A and 0x5B-0x60 do, but may not share a code point.
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}
static_assert(sorted_and_disjoint(tables::white_space));
static_assert(sorted_and_disjoint(tables::alphabetic));
static_assert(sorted_and_disjoint(tables::numeric_not_alphabetic));

// c is not negative.
bool in_ranges(std::span<const CodePointRange> ranges, CodePoint c) {
  const auto code = static_cast<char32_t>(c);
  // The first range that ends at or after c holds c, if any does.
  const auto range = std::lower_bound(ranges.begin(), ranges.end(), code,
                                      [](const CodePointRange& r, char32_t value) { return r.last < value; });
  // With ranges 0x41-0x5A and 0x61-0x7A, 0x5B finds the second, which starts after it, so the
  // answer is false.
  return range != ranges.end() && range->first <= code;
}

bool is_ascii_letter(CodePoint c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// ASCII, most of what is typed, is answered without a search.
bool is_white_space(CodePoint c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return in_ranges(tables::white_space, c);
}

bool is_alphabetic(CodePoint c) {
  if (c < 0x80) return is_ascii_letter(c);
  return in_ranges(tables::alphabetic, c);
}

bool is_alphanumeric(CodePoint c) {
  if (c < 0x80) return is_ascii_letter(c) || (c >= '0' && c <= '9');
  // The second table leaves out what is already alphabetic, so both have to be asked.
  return in_ranges(tables::alphabetic, c) || in_ranges(tables::numeric_not_alphabetic, c);
}

std::string_view character_tables_unicode_version() {
  return tables::unicode_version;
}

}  // namespace tavolin::address
