#pragma once
// UTF-8 well-formedness by the Unicode standard's table of well-formed byte sequences: no overlong forms, no
// surrogates, nothing above U+10FFFF. Shared by the reader, which refuses ill-formed text, the library's
// client, which repairs it, and the command line, which checks what it passes on: header-only, since the
// client and the command line reach the core only through its C interface.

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

// The first byte at or above 0x80 in [p, end), or end: a byte at a time.
inline const char* ascii_run_end(const char* p, const char* end) {
  while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

// Walks text from `at`, which starts a sequence, a sequence at a time, calling ill_formed(offset, length) for
// each ill-formed one until it returns false. Runs of ASCII are skipped whole by `ascii_end` (the first byte
// at or above 0x80 in [p, end), or end), which the reader's wider instruction sets give as their own loops.
// Gives the offset of the ill-formed sequence it stopped at, or text.size().
template <auto ascii_end = ascii_run_end, class IllFormed>
std::size_t walk_utf8(std::string_view text, std::size_t at, IllFormed&& ill_formed) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t i = at;
  while (true) {
    i = static_cast<std::size_t>(ascii_end(begin + i, end) - begin);
    if (i == text.size()) return i;
    const Utf8Sequence sequence = utf8_sequence_at(text, i);
    if (!sequence.well_formed && !ill_formed(i, sequence.length)) return i;
    i += sequence.length;
  }
}

// The offset of the first ill-formed sequence in text from `at`, a sequence start, or text.size().
template <auto ascii_end = ascii_run_end>
std::size_t first_ill_formed_utf8(std::string_view text, std::size_t at = 0) {
  return walk_utf8<ascii_end>(text, at, [](std::size_t, std::size_t) { return false; });
}

}  // namespace tavolin
