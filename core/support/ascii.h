#pragma once
// ASCII case, as web addresses' schemes and hosts take it: only A-Z fold, so no locale and no other script
// can make two addresses alike.

#include <algorithm>
#include <string_view>

namespace tavolin {

inline char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text starts with `lower_prefix`, which is written in lower case, ignoring the ASCII case of text.
inline bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  return text.size() >= lower_prefix.size() &&
         std::equal(lower_prefix.begin(), lower_prefix.end(), text.begin(),
                    [](char p, char t) { return p == ascii_lower(t); });
}

}  // namespace tavolin
