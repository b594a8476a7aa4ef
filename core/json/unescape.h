#pragma once
// Turning a JSON string's escapes into what they stand for, once its syntax is known to be sound. The reader
// unescapes names and kept values as it reads them; a record keeps a text as written (a `CheckedString`) when
// most of those texts are never used, and unescapes only the ones it uses.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin_import::json {

inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline bool is_high_surrogate(char32_t code) {
  return code >= 0xD800 && code <= 0xDBFF;
}

inline bool is_low_surrogate(char32_t code) {
  return code >= 0xDC00 && code <= 0xDFFF;
}

// Writes the text between a string's quotes, its escapes well formed, unescaped into `out`, which holds at
// least raw.size() bytes: an escape of two bytes gives one, six give at most three, twelve give four, so the
// text never grows. Returns its length. A \u escape of half a surrogate pair with no other half beside it has
// no UTF-8 form and becomes U+FFFD; the offset in `raw` of the first one's last digit goes to `first_lone`
// (npos when there is none).
std::size_t unescape(std::string_view raw, char* out, std::size_t& first_lone);

// A kept string as written between its quotes, already checked as the reader checks kept strings (escapes,
// control bytes, UTF-8, surrogate pairs), so unescaping it cannot fail.
struct CheckedString {
  std::string_view written;
  bool escaped = false;

  friend bool operator==(const CheckedString&, const CheckedString&) = default;
};

std::string unescaped(const CheckedString& text);

}  // namespace tavolin_import::json
