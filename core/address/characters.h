#pragma once
// Walking a UTF-8 text character by character, with offsets counted in size_t so that texts of 2 GiB and more
// are walked to their end like any other.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/support/utf8.h"

namespace tavolin::address {

// A Unicode code point, or a negative value for an ill-formed sequence.
using CodePoint = std::int32_t;

// Calls visit(code point, offset, length) for each character; stops early, answering false, when visit
// returns false. An ill-formed sequence is visited as one negative code point, its length that of the
// longest prefix that could start a well-formed sequence (at least one byte), as the Unicode standard
// recommends for replacing ill-formed text.
template <class Visit>
bool each_character(std::string_view text, Visit&& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const tavolin::Utf8Sequence sequence = tavolin::utf8_sequence_at(text, i);
    CodePoint c = -1;
    if (sequence.well_formed) {
      const auto lead = static_cast<unsigned char>(text[i]);
      // The lead byte's payload: 7, 5, 4 or 3 bits for sequences of 1 to 4 bytes.
      static constexpr unsigned char payload_of_lead[] = {0x7F, 0x1F, 0x0F, 0x07};
      c = lead & payload_of_lead[sequence.length - 1];
      for (std::size_t k = 1; k < sequence.length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
    }
    if (!visit(c, i, sequence.length)) return false;
    i += sequence.length;
  }
  return true;
}

}  // namespace tavolin::address
