// The AVX2 loops, thirty-two bytes at a time. Only these functions are built for AVX2 (the target attribute),
// so the rest of the program stays on the x86-64 baseline and runs where AVX2 is missing; the set is chosen
// only where the processor has it.
//
// The UTF-8 check classifies each byte with the one, two and three bytes before it through three 16-entry
// tables (Keiser and Lemire, "Validating UTF-8 in less than one instruction per byte"): a block passes when
// no byte breaks the well-formed table. At the first block that fails, or at the last bytes that fill no
// block, the sequence-at-a-time check takes over from the last sequence start before it, so the offset
// reported is the one that check gives.

#include "core/json/scan.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define TAVOLIN_AVX2 __attribute__((target("avx2")))

namespace tavolin_import::json::detail {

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

// Error classes of a byte pair: bit set in all three lookups means the pair cannot occur in well-formed text.
constexpr char too_short = 1 << 0;       // a lead byte followed by ASCII or by another lead byte
constexpr char too_long = 1 << 1;        // ASCII followed by a continuation byte
constexpr char overlong_3 = 1 << 2;      // E0 followed by 80..9F
constexpr char too_large = 1 << 3;       // F4 followed by 90..BF, or F5..FF followed by 90..BF
constexpr char surrogate = 1 << 4;       // ED followed by A0..BF
constexpr char overlong_2 = 1 << 5;      // C0 or C1 followed by a continuation byte
constexpr char too_large_1000 = 1 << 6;  // F5..FF followed by 80..8F
constexpr char overlong_4 = 1 << 6;      // F0 followed by 80..8F
constexpr char two_continuations = static_cast<char>(1 << 7);  // a continuation byte after another
constexpr char carry =
    too_short | too_long | two_continuations;  // classes the first byte's low bits decide nothing for

TAVOLIN_AVX2 __m256i table(char b0, char b1, char b2, char b3, char b4, char b5, char b6, char b7, char b8,
                           char b9, char b10, char b11, char b12, char b13, char b14, char b15) {
  return _mm256_setr_epi8(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15,  //
                          b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15);
}

TAVOLIN_AVX2 __m256i high_nibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The block's bytes shifted by n into the bytes of the block before it: byte i is byte i - n of the text.
template <int n>
TAVOLIN_AVX2 __m256i previous(__m256i input, __m256i before) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(before, input, 0x21), 16 - n);
}

TAVOLIN_AVX2 __m256i pair_errors(__m256i input, __m256i previous1) {
  const __m256i by_first_high = _mm256_shuffle_epi8(
      table(too_long, too_long, too_long, too_long, too_long, too_long, too_long, too_long,  // 0_______
            two_continuations, two_continuations, two_continuations, two_continuations,      // 10______
            too_short | overlong_2,                                                          // 1100____
            too_short,                                                                       // 1101____
            too_short | overlong_3 | surrogate,                                              // 1110____
            too_short | too_large | too_large_1000 | overlong_4),                            // 1111____
      high_nibbles(previous1));
  const __m256i by_first_low =
      _mm256_shuffle_epi8(table(carry | overlong_3 | overlong_2 | overlong_4,    // ____0000
                                carry | overlong_2,                              // ____0001
                                carry, carry,                                    // ____001_
                                carry | too_large,                               // ____0100
                                carry | too_large | too_large_1000,              // ____0101
                                carry | too_large | too_large_1000,              // ____0110
                                carry | too_large | too_large_1000,              // ____0111
                                carry | too_large | too_large_1000,              // ____1000
                                carry | too_large | too_large_1000,              // ____1001
                                carry | too_large | too_large_1000,              // ____1010
                                carry | too_large | too_large_1000,              // ____1011
                                carry | too_large | too_large_1000,              // ____1100
                                carry | too_large | too_large_1000 | surrogate,  // ____1101
                                carry | too_large | too_large_1000,              // ____1110
                                carry | too_large | too_large_1000),             // ____1111
                          _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)));
  const __m256i by_second_high = _mm256_shuffle_epi8(
      table(too_short, too_short, too_short, too_short, too_short, too_short, too_short,
            too_short,                                                                             // 0_______
            too_long | overlong_2 | two_continuations | overlong_3 | too_large_1000 | overlong_4,  // 1000____
            too_long | overlong_2 | two_continuations | overlong_3 | too_large,                    // 1001____
            too_long | overlong_2 | two_continuations | surrogate | too_large,                     // 1010____
            too_long | overlong_2 | two_continuations | surrogate | too_large,                     // 1011____
            too_short, too_short, too_short, too_short),                                           // 11______
      high_nibbles(input));
  return _mm256_and_si256(_mm256_and_si256(by_first_high, by_first_low), by_second_high);
}

// Nonzero where the block breaks the well-formed table, given the block before it.
TAVOLIN_AVX2 __m256i block_errors(__m256i input, __m256i before) {
  const __m256i pairs = pair_errors(input, previous<1>(input, before));
  // Where two or three bytes back a three- or four-byte sequence began, this byte must continue it: exactly
  // the bytes whose pair is two continuations.
  const __m256i third = _mm256_subs_epu8(previous<2>(input, before), _mm256_set1_epi8(0xE0 - 0x80));
  const __m256i fourth = _mm256_subs_epu8(previous<3>(input, before), _mm256_set1_epi8(0xF0 - 0x80));
  const __m256i must_continue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(must_continue, pairs);
}

// Nonzero where the block's last bytes begin a sequence the block does not finish.
TAVOLIN_AVX2 __m256i unfinished(__m256i input) {
  const __m256i last_allowed = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
  return _mm256_subs_epu8(input, last_allowed);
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

}  // namespace tavolin_import::json::detail

#endif
