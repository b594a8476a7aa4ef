#pragma once
// The table UTF-8 check the AVX2 and NEON sets share (Keiser and Lemire, "Validating UTF-8 in less than one
// instruction per byte"): each byte is classed with the byte before it through three 16-entry tables, looked
// up by the first byte's high and low four bits and by the second byte's high four bits. A pair breaks the
// well-formed table where the three lookups share a bit. Both sets load these same tables and keep only their
// own instructions (scan_avx2.cpp, scan_neon.cpp).

#include <array>
#include <cstdint>

namespace tavolin::json::detail::utf8_table {

using Table = std::array<std::uint8_t, 16>;

// Error classes of a byte pair: bit set in all three lookups means the pair cannot occur in well-formed text.
inline constexpr std::uint8_t too_short = 1 << 0;   // a lead byte followed by ASCII or by another lead byte
inline constexpr std::uint8_t too_long = 1 << 1;    // ASCII followed by a continuation byte
inline constexpr std::uint8_t overlong_3 = 1 << 2;  // E0 followed by 80..9F
inline constexpr std::uint8_t too_large = 1 << 3;   // F4 followed by 90..BF, or F5..FF followed by 90..BF
inline constexpr std::uint8_t surrogate = 1 << 4;   // ED followed by A0..BF
inline constexpr std::uint8_t overlong_2 = 1 << 5;  // C0 or C1 followed by a continuation byte
inline constexpr std::uint8_t too_large_1000 = 1 << 6;  // F5..FF followed by 80..8F
inline constexpr std::uint8_t overlong_4 = 1 << 6;      // F0 followed by 80..8F
// A continuation byte after another: an error only where no three- or four-byte sequence needs the byte, so
// the checks compare it with where one does instead of taking it as an error.
inline constexpr std::uint8_t two_continuations = 1 << 7;
// The classes the first byte's low four bits decide nothing for.
inline constexpr std::uint8_t carry = too_short | too_long | two_continuations;

// By the first byte's high four bits.
inline constexpr Table by_first_high = {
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

// By the first byte's low four bits.
inline constexpr Table by_first_low = {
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

// By the second byte's high four bits.
inline constexpr Table by_second_high = {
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

// The most each of a block's last three bytes may be without beginning a sequence the block does not finish;
// a set as wide as two of these uses it for its upper half.
inline constexpr Table last_allowed = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,     0xFF,     0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1};

// Where a byte must continue a sequence begun two or three bytes back: the byte two back is at least E0, or
// the byte three back at least F0. The checks subtract these with saturation and keep the top bit.
inline constexpr std::uint8_t third_byte_floor = 0xE0 - 0x80;
inline constexpr std::uint8_t fourth_byte_floor = 0xF0 - 0x80;

}  // namespace tavolin::json::detail::utf8_table
