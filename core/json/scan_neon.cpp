// The NEON loops, sixteen bytes at a time: every AArch64 processor runs them, so on AArch64 this set is the
// one chosen. The run loops are scan.h's baseline ones over the NEON masks. The UTF-8 check is the table one
// of scan_avx2.cpp on sixteen-byte blocks, with NEON's table lookup: at the first block that fails, or at the
// last bytes that fill no block, the sequence-at-a-time check takes over from the last sequence start before
// it, so the offset reported is the one that check gives.

#include "core/json/scan.h"

#if defined(__aarch64__)

#include <arm_neon.h>

namespace tavolin_import::json::detail {

namespace {

// Error classes of a byte pair: bit set in all three lookups means the pair cannot occur in well-formed text.
constexpr std::uint8_t too_short = 1 << 0;          // a lead byte followed by ASCII or by another lead byte
constexpr std::uint8_t too_long = 1 << 1;           // ASCII followed by a continuation byte
constexpr std::uint8_t overlong_3 = 1 << 2;         // E0 followed by 80..9F
constexpr std::uint8_t too_large = 1 << 3;          // F4 followed by 90..BF, or F5..FF followed by 90..BF
constexpr std::uint8_t surrogate = 1 << 4;          // ED followed by A0..BF
constexpr std::uint8_t overlong_2 = 1 << 5;         // C0 or C1 followed by a continuation byte
constexpr std::uint8_t too_large_1000 = 1 << 6;     // F5..FF followed by 80..8F
constexpr std::uint8_t overlong_4 = 1 << 6;         // F0 followed by 80..8F
constexpr std::uint8_t two_continuations = 1 << 7;  // a continuation byte after another
constexpr std::uint8_t carry = too_short | too_long | two_continuations;

constexpr std::uint8_t by_first_high_table[16] = {
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,  // 0_______
    two_continuations,
    two_continuations,
    two_continuations,
    two_continuations,                                    // 10______
    too_short | overlong_2,                               // 1100____
    too_short,                                            // 1101____
    too_short | overlong_3 | surrogate,                   // 1110____
    too_short | too_large | too_large_1000 | overlong_4,  // 1111____
};

constexpr std::uint8_t by_first_low_table[16] = {
    carry | overlong_3 | overlong_2 | overlong_4,    // ____0000
    carry | overlong_2,                              // ____0001
    carry,                                           // ____0010
    carry,                                           // ____0011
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
    carry | too_large | too_large_1000,              // ____1111
};

constexpr std::uint8_t by_second_high_table[16] = {
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,                                                                             // 0_______
    too_long | overlong_2 | two_continuations | overlong_3 | too_large_1000 | overlong_4,  // 1000____
    too_long | overlong_2 | two_continuations | overlong_3 | too_large,                    // 1001____
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // 1010____
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // 1011____
    too_short,
    too_short,
    too_short,
    too_short,  // 11______
};

// The most a block's last three bytes may be without beginning a sequence the block does not finish.
constexpr std::uint8_t last_allowed_table[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,     0xFF,     0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1};

// Nonzero where the block breaks the well-formed table, given the block before it.
uint8x16_t block_errors(uint8x16_t input, uint8x16_t before) {
  const uint8x16_t previous1 = vextq_u8(before, input, 15);
  const uint8x16_t pairs =
      vandq_u8(vandq_u8(vqtbl1q_u8(vld1q_u8(by_first_high_table), vshrq_n_u8(previous1, 4)),
                        vqtbl1q_u8(vld1q_u8(by_first_low_table), vandq_u8(previous1, vdupq_n_u8(0x0F)))),
               vqtbl1q_u8(vld1q_u8(by_second_high_table), vshrq_n_u8(input, 4)));
  // Where two or three bytes back a three- or four-byte sequence began, this byte must continue it: exactly
  // the bytes whose pair is two continuations.
  const uint8x16_t third = vqsubq_u8(vextq_u8(before, input, 14), vdupq_n_u8(0xE0 - 0x80));
  const uint8x16_t fourth = vqsubq_u8(vextq_u8(before, input, 13), vdupq_n_u8(0xF0 - 0x80));
  const uint8x16_t must_continue = vandq_u8(vorrq_u8(third, fourth), vdupq_n_u8(0x80));
  return veorq_u8(must_continue, pairs);
}

std::size_t neon_invalid_utf8(std::string_view text) {
  const auto* const data = reinterpret_cast<const std::uint8_t*>(text.data());
  const uint8x16_t last_allowed = vld1q_u8(last_allowed_table);
  uint8x16_t before = vdupq_n_u8(0);
  uint8x16_t pending = vdupq_n_u8(0);
  std::size_t i = 0;
  for (; text.size() - i >= 16; i += 16) {
    const uint8x16_t input = vld1q_u8(data + i);
    if (vmaxvq_u8(input) < 0x80) {
      if (vmaxvq_u8(pending) != 0) break;
    } else {
      if (vmaxvq_u8(block_errors(input, before)) != 0) break;
      pending = vqsubq_u8(input, last_allowed);
    }
    before = input;
  }
  return blocks_invalid_utf8_from(text, last_sequence_start(text, i));
}

// Bit i for byte i of the four vectors of 16, whose lanes are all ones or all zeros: each lane keeps its own
// bit of a byte, and three rounds of pairwise adds gather them (NEON has no byte mask).
std::uint64_t lane_bits(const uint8x16_t (&hits)[4]) {
  const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t first = vpaddq_u8(vandq_u8(hits[0], weights), vandq_u8(hits[1], weights));
  const uint8x16_t second = vpaddq_u8(vandq_u8(hits[2], weights), vandq_u8(hits[3], weights));
  const uint8x16_t all = vpaddq_u8(first, second);
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(all, all)), 0);
}

BlockClasses neon_classify_block(const char* p) {
  uint8x16_t quote[4], backslash[4], control[4], blank[4], structural[4];
  for (int k = 0; k < 4; ++k) {
    const uint8x16_t v = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p + 16 * k));
    const auto is = [&](uint8x16_t x, char c) {
      return vceqq_u8(x, vdupq_n_u8(static_cast<std::uint8_t>(c)));
    };
    // Setting bit 5 makes '[' a '{' and ']' a '}', and no other byte either of them.
    const uint8x16_t folded = vorrq_u8(v, vdupq_n_u8(0x20));
    quote[k] = is(v, '"');
    backslash[k] = is(v, '\\');
    control[k] = vcltq_u8(v, vdupq_n_u8(0x20));
    blank[k] = vorrq_u8(vorrq_u8(is(v, ' '), is(v, '\n')), vorrq_u8(is(v, '\r'), is(v, '\t')));
    structural[k] = vorrq_u8(vorrq_u8(is(folded, '{'), is(folded, '}')), vorrq_u8(is(v, ':'), is(v, ',')));
  }
  BlockClasses classes;
  classes.quote = lane_bits(quote);
  classes.backslash = lane_bits(backslash);
  classes.control = lane_bits(control);
  classes.whitespace = lane_bits(blank);
  classes.structural = lane_bits(structural);
  return classes;
}

}  // namespace

const ScanSet neon_scans{"neon",           blocks_string_special, blocks_whitespace_end,
                         blocks_non_ascii, neon_invalid_utf8,     neon_classify_block};

}  // namespace tavolin_import::json::detail

#endif
