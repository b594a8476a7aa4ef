// The SSE2 loops, sixteen bytes at a time: every x86-64 processor runs them. The run loops are scan.h's
// baseline ones over the SSE2 masks. SSE2 has no byte shuffle, so the UTF-8 check skips ASCII runs at width
// and checks each other sequence on its own.

#include "core/json/scan.h"

#if defined(__x86_64__)

namespace tavolin::json::detail {

namespace {

std::size_t sse2_invalid_utf8(std::string_view text) {
  return blocks_invalid_utf8_from(text, 0);
}

BlockClasses sse2_classify_block(const char* p) {
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control_top = _mm_set1_epi8(0x1F);
  const __m128i bit5 = _mm_set1_epi8(0x20);
  BlockClasses classes;
  for (unsigned k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto is = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto bits = [&](__m128i hits) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * k);
    };
    // Setting bit 5 makes '[' a '{' and ']' a '}', and no other byte either of them.
    const __m128i folded = _mm_or_si128(v, bit5);
    const __m128i brackets =
        _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
    classes.quote |= bits(_mm_cmpeq_epi8(v, quote));
    classes.backslash |= bits(_mm_cmpeq_epi8(v, backslash));
    classes.control |= bits(_mm_cmpeq_epi8(_mm_max_epu8(v, control_top), control_top));
    classes.whitespace |=
        bits(_mm_or_si128(_mm_or_si128(is(' '), is('\n')), _mm_or_si128(is('\r'), is('\t'))));
    classes.structural |= bits(_mm_or_si128(brackets, _mm_or_si128(is(':'), is(','))));
  }
  return classes;
}

}  // namespace

const ScanSet sse2_scans{"sse2",           blocks_string_special, blocks_whitespace_end,
                         blocks_non_ascii, sse2_invalid_utf8,     sse2_classify_block};

}  // namespace tavolin::json::detail

#endif
