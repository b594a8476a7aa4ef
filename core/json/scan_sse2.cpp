// The SSE2 loops, sixteen bytes at a time: every x86-64 processor runs them. SSE2 has no byte shuffle, so the
// UTF-8 check skips ASCII runs at width and checks each other sequence on its own.

#include "core/json/scan.h"
#include "core/support/utf8.h"

#if defined(__x86_64__)

namespace tavolin_import::json::detail {

namespace {

const char* sse2_string_special(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    if (const unsigned mask = string_special_mask16(p); mask != 0) return p + first_marked(mask);
  }
  return scalar_string_special(p, end);
}

const char* sse2_whitespace_end(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    if (const unsigned mask = non_whitespace_mask16(p); mask != 0) return p + first_marked(mask);
  }
  return scalar_whitespace_end(p, end);
}

const char* sse2_non_ascii(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    if (const unsigned mask = non_ascii_mask16(p); mask != 0) return p + first_marked(mask);
  }
  return scalar_non_ascii(p, end);
}

std::size_t sse2_invalid_utf8(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t i = 0;
  while (true) {
    i = static_cast<std::size_t>(sse2_non_ascii(begin + i, end) - begin);
    if (i == text.size()) return i;
    const auto sequence = tavolin::utf8_sequence_at(text, i);
    if (!sequence.well_formed) return i;
    i += sequence.length;
  }
}

}  // namespace

const ScanSet sse2_scans{"sse2", sse2_string_special, sse2_whitespace_end, sse2_non_ascii, sse2_invalid_utf8};

}  // namespace tavolin_import::json::detail

#endif
