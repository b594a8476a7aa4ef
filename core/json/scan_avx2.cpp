// The AVX2 loops, thirty-two bytes at a time. Only these functions are built for AVX2 (the target attribute),
// so the rest of the program stays on the x86-64 baseline and runs where AVX2 is missing; the set is chosen
// only where the processor has it.
//
// The UTF-8 check is scan_utf8.h's table one, thirty-two bytes at a time: each byte is classed with the one,
// two and three bytes before it, and a block passes when no byte breaks the well-formed table. At the first
// block that fails, or at the last bytes that fill no block, the sequence-at-a-time check takes over from the
// last sequence start before it, so the offset reported is the one that check gives.

#include "core/json/scan.h"
#include "core/json/scan_utf8.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define TAVOLIN_AVX2 __attribute__((target("avx2")))

namespace tavolin::json::detail {

namespace {

TAVOLIN_AVX2 __m256i load32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TAVOLIN_AVX2 unsigned byte_mask(__m256i hits) {
  return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}

TAVOLIN_AVX2 const char* avx2_string_special(const char* p, const char* end) {
  const __m256i quote = _mm256_set1_epi8('"');
  const __m256i backslash = _mm256_set1_epi8('\\');
  const __m256i control_top = _mm256_set1_epi8(0x1F);
  for (; end - p >= 32; p += 32) {
    const __m256i block = load32(p);
    const __m256i control = _mm256_cmpeq_epi8(_mm256_max_epu8(block, control_top), control_top);
    const __m256i hits = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(block, quote), _mm256_cmpeq_epi8(block, backslash)), control);
    if (const unsigned mask = byte_mask(hits); mask != 0) return p + first_marked(mask);
  }
  return blocks_string_special(p, end);
}

TAVOLIN_AVX2 const char* avx2_whitespace_end(const char* p, const char* end) {
  // Indexed by a byte's low four bits: the whitespace byte with those bits, or a byte whose low bits differ.
  // The shuffle gives zero for bytes at or above 0x80, which no such byte equals.
  const __m256i blanks = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0,  //
                                          ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0);
  for (; end - p >= 32; p += 32) {
    const __m256i block = load32(p);
    const __m256i blank = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blanks, block), block);
    if (const unsigned mask = ~byte_mask(blank); mask != 0) return p + first_marked(mask);
  }
  return blocks_whitespace_end(p, end);
}

TAVOLIN_AVX2 const char* avx2_non_ascii(const char* p, const char* end) {
  for (; end - p >= 32; p += 32) {
    if (const unsigned mask = byte_mask(load32(p)); mask != 0) return p + first_marked(mask);
  }
  return blocks_non_ascii(p, end);
}

// ASCII skipped at width, every other sequence checked on its own from `at`, a sequence start.
TAVOLIN_AVX2 std::size_t sequence_check_from(std::string_view text, std::size_t at) {
  return tavolin::first_ill_formed_utf8<avx2_non_ascii>(text, at);
}

// One of the check's tables (scan_utf8.h) in both 16-byte halves, as the lane-wise shuffle looks it up.
TAVOLIN_AVX2 __m256i table(const utf8_table::Table& entries) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
}

TAVOLIN_AVX2 __m256i high_nibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The block's bytes shifted by n into the bytes of the block before it: byte i is byte i - n of the text.
template <int n>
TAVOLIN_AVX2 __m256i previous(__m256i input, __m256i before) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(before, input, 0x21), 16 - n);
}

// Nonzero where the block breaks the well-formed table, given the block before it.
TAVOLIN_AVX2 __m256i block_errors(__m256i input, __m256i before) {
  const __m256i previous1 = previous<1>(input, before);
  const __m256i pairs = _mm256_and_si256(
      _mm256_and_si256(_mm256_shuffle_epi8(table(utf8_table::by_first_high), high_nibbles(previous1)),
                       _mm256_shuffle_epi8(table(utf8_table::by_first_low),
                                           _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(table(utf8_table::by_second_high), high_nibbles(input)));
  // Where two or three bytes back a three- or four-byte sequence began, this byte must continue it: exactly
  // the bytes whose pair is two continuations.
  const __m256i third =
      _mm256_subs_epu8(previous<2>(input, before), _mm256_set1_epi8(char(utf8_table::third_byte_floor)));
  const __m256i fourth =
      _mm256_subs_epu8(previous<3>(input, before), _mm256_set1_epi8(char(utf8_table::fourth_byte_floor)));
  const __m256i must_continue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(must_continue, pairs);
}

// Nonzero where the block's last bytes begin a sequence the block does not finish.
TAVOLIN_AVX2 __m256i unfinished(__m256i input) {
  const __m128i last_allowed =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8_table::last_allowed.data()));
  return _mm256_subs_epu8(input, _mm256_inserti128_si256(_mm256_set1_epi8(-1), last_allowed, 1));
}

TAVOLIN_AVX2 std::size_t avx2_invalid_utf8(std::string_view text) {
  const char* const data = text.data();
  __m256i before = _mm256_setzero_si256();
  __m256i pending = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; text.size() - i >= 32; i += 32) {
    const __m256i input = load32(data + i);
    if (byte_mask(input) == 0) {
      if (!_mm256_testz_si256(pending, pending)) break;
    } else {
      const __m256i errors = block_errors(input, before);
      if (!_mm256_testz_si256(errors, errors)) break;
      pending = unfinished(input);
    }
    before = input;
  }
  return sequence_check_from(text, last_sequence_start(text, i));
}

// Bit i of the result for byte i of the 64 whose halves give `low` and `high`.
TAVOLIN_AVX2 std::uint64_t block_bits(__m256i low, __m256i high) {
  return std::uint64_t{byte_mask(low)} | (std::uint64_t{byte_mask(high)} << 32);
}

TAVOLIN_AVX2 BlockClasses avx2_classify_block(const char* p) {
  // Indexed by a byte's low four bits, as in avx2_whitespace_end.
  const __m256i blanks = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0,  //
                                          ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0);
  // Likewise for the structural bytes with bit 5 set, which makes '[' a '{' and ']' a '}'. Two control bytes
  // also fold onto ':' and ',', and are taken out after.
  const __m256i separators = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ':', '{', ',', '}', 0, 0,  //
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ':', '{', ',', '}', 0, 0);
  const __m256i quote = _mm256_set1_epi8('"');
  const __m256i backslash = _mm256_set1_epi8('\\');
  const __m256i control_top = _mm256_set1_epi8(0x1F);
  const __m256i bit5 = _mm256_set1_epi8(0x20);
  const __m256i half[2] = {load32(p), load32(p + 32)};
  __m256i quotes[2], backslashes[2], controls[2], blank[2], structural[2];
  for (int k = 0; k < 2; ++k) {
    const __m256i v = half[k];
    const __m256i folded = _mm256_or_si256(v, bit5);
    quotes[k] = _mm256_cmpeq_epi8(v, quote);
    backslashes[k] = _mm256_cmpeq_epi8(v, backslash);
    controls[k] = _mm256_cmpeq_epi8(_mm256_max_epu8(v, control_top), control_top);
    blank[k] = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blanks, v), v);
    structural[k] =
        _mm256_andnot_si256(controls[k], _mm256_cmpeq_epi8(_mm256_shuffle_epi8(separators, folded), folded));
  }
  BlockClasses classes;
  classes.quote = block_bits(quotes[0], quotes[1]);
  classes.backslash = block_bits(backslashes[0], backslashes[1]);
  classes.control = block_bits(controls[0], controls[1]);
  classes.whitespace = block_bits(blank[0], blank[1]);
  classes.structural = block_bits(structural[0], structural[1]);
  return classes;
}

}  // namespace

const ScanSet avx2_scans{"avx2",         avx2_string_special, avx2_whitespace_end,
                         avx2_non_ascii, avx2_invalid_utf8,   avx2_classify_block};

}  // namespace tavolin::json::detail

#endif
