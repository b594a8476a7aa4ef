#pragma once
// Turning a JSON string's escapes into what they stand for, once its syntax is known to be sound. The reader
// unescapes names and kept values as it reads them; a record keeps a text as written (a `CheckedString`) when
// most of those texts are never used, and unescapes only the ones it uses.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin::json {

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

// What a \u escape stands for. The one place that knows how the halves of a surrogate pair are written: a
// high half must be followed at once by the escape of a low half, and the two stand for one code point; any
// other half stands alone and has no UTF-8 form. The reader refuses a lone half in a kept string where it is
// known to stand alone; unescaping puts U+FFFD in its place.
struct CodeEscape {
  enum class Status : unsigned char { code, lone, malformed };
  Status status;
  char32_t code;  // the code point when `code`; U+FFFD when `lone`
  // code: just past the escape, or past both escapes of a pair. lone: just past the lone half's escape.
  // malformed: the first byte that cannot continue the escapes.
  const char* stop;
  // lone: the byte at which the half is known to stand alone (a low half's last digit; after a high half, the
  // first byte that cannot begin a low half's escape, or the low half's last digit when it is no low half).
  const char* lone_at;
};

// The escape whose 'u' is at `u`, in text that ends at `end`.
CodeEscape code_escape(const char* u, const char* end);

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

}  // namespace tavolin::json
