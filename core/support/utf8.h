#pragma once
// UTF-8 well-formedness by the Unicode standard's table of well-formed byte sequences: no overlong forms, no
// surrogates, nothing above U+10FFFF. Shared by the reader, which refuses ill-formed text, and the library's
// client, which repairs it.

#include <cstddef>
#include <string_view>

namespace tavolin {

struct Utf8Sequence {
  std::size_t length;  // bytes of the sequence, or of the longest ill-formed prefix (at least 1)
  bool well_formed;
};

// The sequence starting at text[at], which must exist.
inline Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, true};
  std::size_t expected = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t k = 1;
  for (; k < expected && at + k < text.size(); ++k) {
    const unsigned char next = byte(k);
    if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF)) return {k, false};
  }
  return {k, k == expected};
}

}  // namespace tavolin
