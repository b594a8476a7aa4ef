#pragma once
// Walking a UTF-8 text character by character, with offsets counted in size_t so that texts of 2 GiB and more
// are walked to their end like any other.

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavolin_core::address {

// Calls visit(code point, offset, length) for each character; stops early, answering false, when visit
// returns false. An ill-formed sequence is visited as one negative code point.
template <class Visit>
bool each_character(std::string_view text, Visit&& visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    const std::size_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (!visit(c, start, i - start)) return false;
  }
  return true;
}

}  // namespace tavolin_core::address
