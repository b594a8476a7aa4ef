// The NEON loops, sixteen bytes at a time: every AArch64 processor runs them, so on AArch64 this set is the
// one chosen. The run loops are scan.h's baseline ones over the NEON masks. The UTF-8 check is scan_utf8.h's
// table one, as in the AVX2 set, on sixteen-byte blocks with NEON's table lookup: at the first block that
// fails, or at the last bytes that fill no block, the sequence-at-a-time check takes over from the last
// sequence start before it, so the offset reported is the one that check gives.

#include "core/json/scan.h"
#include "core/json/scan_utf8.h"

#if defined(__aarch64__)

#include <arm_neon.h>

namespace tavolin::json::detail {

namespace {

// One of the check's tables (scan_utf8.h), for NEON's table lookup.
uint8x16_t table(const utf8_table::Table& entries) {
  return vld1q_u8(entries.data());
}

// Nonzero where the block breaks the well-formed table, given the block before it.
uint8x16_t block_errors(uint8x16_t input, uint8x16_t before) {
  const uint8x16_t previous1 = vextq_u8(before, input, 15);
  const uint8x16_t pairs =
      vandq_u8(vandq_u8(vqtbl1q_u8(table(utf8_table::by_first_high), vshrq_n_u8(previous1, 4)),
                        vqtbl1q_u8(table(utf8_table::by_first_low), vandq_u8(previous1, vdupq_n_u8(0x0F)))),
               vqtbl1q_u8(table(utf8_table::by_second_high), vshrq_n_u8(input, 4)));
  // Where two or three bytes back a three- or four-byte sequence began, this byte must continue it: exactly
  // the bytes whose pair is two continuations.
  const uint8x16_t third = vqsubq_u8(vextq_u8(before, input, 14), vdupq_n_u8(utf8_table::third_byte_floor));
  const uint8x16_t fourth = vqsubq_u8(vextq_u8(before, input, 13), vdupq_n_u8(utf8_table::fourth_byte_floor));
  const uint8x16_t must_continue = vandq_u8(vorrq_u8(third, fourth), vdupq_n_u8(0x80));
  return veorq_u8(must_continue, pairs);
}

std::size_t neon_invalid_utf8(std::string_view text) {
  const auto* const data = reinterpret_cast<const std::uint8_t*>(text.data());
  const uint8x16_t last_allowed = table(utf8_table::last_allowed);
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

}  // namespace tavolin::json::detail

#endif
