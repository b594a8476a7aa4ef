#pragma once
// Hot loops of the reader: where a string's plain run ends, where a whitespace run ends, where a run stops
// being ASCII, where text stops being well-formed UTF-8, and the classes of a block's bytes.
//
// Each loop exists once per instruction set (scan_scalar.cpp, scan_sse2.cpp, scan_avx2.cpp, scan_neon.cpp),
// all giving the same answers as the scalar one. The sixteen-byte run loops are one template below over the
// baseline set's byte masks, which SSE2 and NEON each define; the UTF-8 checks finish with the
// sequence-at-a-time walk of core/support/utf8.h. The widest set the processor runs is chosen once per
// process. The reader calls these for every string and every whitespace run, most of them shorter than 64
// bytes (identifiers of 36, indentation of a line, a space), where a call through a pointer would cost more
// than the wider loop saves: the entry points below look at the first 64 bytes inline with the baseline
// instructions (SSE2 on x86-64, NEON on AArch64) and pay for the call only when the run goes on past them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "core/support/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define TAVOLIN_SCAN_SSE2_HEAD 1
#elif defined(__aarch64__)
#include <arm_neon.h>
#define TAVOLIN_SCAN_NEON_HEAD 1
#endif

namespace tavolin::json {

inline bool is_string_special(unsigned char c) {
  return c == '"' || c == '\\' || c < 0x20;
}

inline bool is_whitespace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The classes of 64 bytes, bit i for byte i: what the structural skip works from.
struct BlockClasses {
  std::uint64_t quote = 0;
  std::uint64_t backslash = 0;
  std::uint64_t control = 0;  // below 0x20, line breaks and tabs included
  std::uint64_t whitespace = 0;
  std::uint64_t structural = 0;  // { } [ ] : ,

  friend bool operator==(const BlockClasses&, const BlockClasses&) = default;
};

// One instruction set's loops. Each takes any range, of any length and alignment, and reads only inside it.
struct ScanSet {
  std::string_view name;
  // The first quote, backslash or control byte in [p, end), or end.
  const char* (*first_string_special)(const char* p, const char* end);
  // The first byte in [p, end) that is not JSON whitespace, or end.
  const char* (*whitespace_end)(const char* p, const char* end);
  // The first byte at or above 0x80 in [p, end), or end: how the set's UTF-8 check skips ASCII.
  const char* (*first_non_ascii)(const char* p, const char* end);
  // The offset of the first byte that starts an ill-formed UTF-8 sequence, or text.size().
  std::size_t (*first_invalid_utf8)(std::string_view text);
  // The classes of the 64 bytes at p.
  BlockClasses (*classify_block)(const char* p);
};

// Every set this processor runs, the scalar one first and the widest last.
std::span<const ScanSet> available_scans();
// The set the entry points use: the widest available, chosen at the first call.
const ScanSet& selected_scans();

namespace detail {

using RunScan = const char* (*)(const char*, const char*);

// The scalar loops, the reference every wider set is tested against; inline for the short runs.
inline const char* scalar_string_special(const char* p, const char* end) {
  while (p < end && !is_string_special(static_cast<unsigned char>(*p))) ++p;
  return p;
}

inline const char* scalar_whitespace_end(const char* p, const char* end) {
  while (p < end && is_whitespace(*p)) ++p;
  return p;
}

inline constexpr RunScan scalar_non_ascii = tavolin::ascii_run_end;

// The selected set's loops, read on every long run. Until the first call they point at functions that choose
// the set, store its loops here and forward; so they are usable from any static initialiser.
struct ActiveScans {
  std::atomic<RunScan> first_string_special;
  std::atomic<RunScan> whitespace_end;
  std::atomic<std::size_t (*)(std::string_view)> first_invalid_utf8;
};
extern ActiveScans active_scans;

// The sets, defined each in its own file; the platform's ones only where the platform has them.
extern const ScanSet scalar_scans;
#if defined(__x86_64__)
extern const ScanSet sse2_scans;
extern const ScanSet avx2_scans;
#endif
#if defined(__aarch64__)
extern const ScanSet neon_scans;
#endif

// Where the last sequence of text[0..at) starts, when that prefix is well formed but for a last sequence that
// may be cut short: the place the table checks finish from with the sequence-at-a-time one.
std::size_t last_sequence_start(std::string_view text, std::size_t at);

#if defined(TAVOLIN_SCAN_SSE2_HEAD)
// Bit i set where byte i of the 16 at p is a string's special byte.
inline unsigned string_special_mask16(const char* p) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i control_top = _mm_set1_epi8(0x1F);
  const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(block, control_top), control_top);
  const __m128i quote = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}

// Bit i set where byte i of the 16 at p is not JSON whitespace.
inline unsigned non_whitespace_mask16(const char* p) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i blank = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))));
  return ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
}

// Bit i set where byte i of the 16 at p is at or above 0x80.
inline unsigned non_ascii_mask16(const char* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// The index of the first byte a mask marks; the mask is not zero.
inline unsigned first_marked(unsigned mask) {
  return static_cast<unsigned>(__builtin_ctz(mask));
}
#elif defined(TAVOLIN_SCAN_NEON_HEAD)
// NEON has no byte mask; narrowing each 16-bit lane by 4 bits leaves four bits per byte in a 64-bit word.
inline std::uint64_t nibble_mask(uint8x16_t hits) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(hits), 4)), 0);
}

// Four bits set for each of the 16 bytes at p that is a string's special byte.
inline std::uint64_t string_special_mask16(const char* p) {
  const uint8x16_t block = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p));
  const uint8x16_t hits =
      vorrq_u8(vorrq_u8(vceqq_u8(block, vdupq_n_u8('"')), vceqq_u8(block, vdupq_n_u8('\\'))),
               vcltq_u8(block, vdupq_n_u8(0x20)));
  return nibble_mask(hits);
}

// Four bits set for each of the 16 bytes at p that is not JSON whitespace.
inline std::uint64_t non_whitespace_mask16(const char* p) {
  const uint8x16_t block = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p));
  const uint8x16_t blank =
      vorrq_u8(vorrq_u8(vceqq_u8(block, vdupq_n_u8(' ')), vceqq_u8(block, vdupq_n_u8('\n'))),
               vorrq_u8(vceqq_u8(block, vdupq_n_u8('\r')), vceqq_u8(block, vdupq_n_u8('\t'))));
  return nibble_mask(vmvnq_u8(blank));
}

// Four bits set for each of the 16 bytes at p that is at or above 0x80.
inline std::uint64_t non_ascii_mask16(const char* p) {
  const uint8x16_t block = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p));
  return nibble_mask(vcgeq_u8(block, vdupq_n_u8(0x80)));
}

inline unsigned first_marked(std::uint64_t mask) {
  return static_cast<unsigned>(__builtin_ctzll(mask)) / 4;
}
#endif

#if defined(TAVOLIN_SCAN_SSE2_HEAD) || defined(TAVOLIN_SCAN_NEON_HEAD)
// The baseline set's run loop: the first byte `marks` marks in [p, end), sixteen bytes at a time, the last
// bytes that fill no block left to `scalar`. The SSE2 and NEON sets are this loop over their own masks, and
// the AVX2 set finishes its runs with it.
template <auto marks, auto scalar>
const char* first_in_blocks(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    if (const auto mask = marks(p); mask != 0) return p + first_marked(mask);
  }
  return scalar(p, end);
}

inline constexpr RunScan blocks_string_special =
    first_in_blocks<string_special_mask16, scalar_string_special>;
inline constexpr RunScan blocks_whitespace_end =
    first_in_blocks<non_whitespace_mask16, scalar_whitespace_end>;
inline constexpr RunScan blocks_non_ascii = first_in_blocks<non_ascii_mask16, scalar_non_ascii>;

// The UTF-8 check of text[at..], `at` a sequence start, with ASCII skipped sixteen bytes at a time.
inline std::size_t blocks_invalid_utf8_from(std::string_view text, std::size_t at) {
  return tavolin::first_ill_formed_utf8<blocks_non_ascii>(text, at);
}
#endif

// Looks at the first bytes of [p, end) inline: the first byte `marks` marks, or end when the range is short
// enough to look at whole; otherwise nullptr, with p moved past the 64 bytes looked at. (An empty range
// without bytes may also give nullptr: the selected loop then sees it empty.)
template <auto marks, auto scalar>
inline const char* first_in_head(const char*& p, const char* end) {
#if defined(TAVOLIN_SCAN_SSE2_HEAD) || defined(TAVOLIN_SCAN_NEON_HEAD)
  for (int block = 0; block < 4; ++block, p += 16) {
    if (end - p < 16) return scalar(p, end);
    if (const auto mask = marks(p); mask != 0) return p + first_marked(mask);
  }
#endif
  return nullptr;
}

}  // namespace detail

// The first quote, backslash or control byte in [p, end), or end.
inline const char* first_string_special(const char* p, const char* end) {
  if (const char* hit =
          detail::first_in_head<detail::string_special_mask16, detail::scalar_string_special>(p, end)) {
    return hit;
  }
  return detail::active_scans.first_string_special.load(std::memory_order_relaxed)(p, end);
}

// The first byte in [p, end) that is not JSON whitespace, or end. Most runs are one space or a line's
// indentation.
inline const char* whitespace_end(const char* p, const char* end) {
  if (p == end || !is_whitespace(*p)) return p;
  if (const char* hit =
          detail::first_in_head<detail::non_whitespace_mask16, detail::scalar_whitespace_end>(p, end)) {
    return hit;
  }
  return detail::active_scans.whitespace_end.load(std::memory_order_relaxed)(p, end);
}

}  // namespace tavolin::json
