#pragma once
// The Unicode properties the address rules read, from the tables in character_tables.h (no ICU at run time).
// A negative code point (an ill-formed sequence) has none of them.

#include <string_view>

#include "core/address/characters.h"

namespace tavolin::address {

// White_Space.
bool is_white_space(CodePoint c);
// Alphabetic.
bool is_alphabetic(CodePoint c);
// Alphabetic, or of general category Nd, Nl or No.
bool is_alphanumeric(CodePoint c);

// The Unicode version the tables were generated from, e.g. "15.0".
std::string_view character_tables_unicode_version();

}  // namespace tavolin::address
