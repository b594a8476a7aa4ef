#include "core/json/unescape.h"

#include <cstring>

namespace tavolin_import::json {

namespace {

// Four hex digits at text[i..i+4), known to be well formed.
char32_t hex4(std::string_view text, std::size_t i) {
  char32_t code = 0;
  for (std::size_t k = 0; k < 4; ++k) code = code * 16 + static_cast<char32_t>(hex_digit(text[i + k]));
  return code;
}

// Writes the UTF-8 form of a code point that is not a surrogate; returns the byte after it.
char* put_utf8(char* out, char32_t code) {
  const auto put = [&](unsigned value) { *out++ = static_cast<char>(value); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

std::size_t unescape(std::string_view raw, char* out, std::size_t& first_lone) {
  first_lone = std::string_view::npos;
  char* put = out;
  const char* p = raw.data();
  const char* const end = p + raw.size();
  while (p < end) {
    const auto* backslash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
    const char* const run_end = backslash == nullptr ? end : backslash;
    std::memcpy(put, p, static_cast<std::size_t>(run_end - p));
    put += run_end - p;
    if (backslash == nullptr) break;
    p = backslash + 1;
    const char kind = *p++;
    switch (kind) {
      case 'b':
        *put++ = '\b';
        break;
      case 'f':
        *put++ = '\f';
        break;
      case 'n':
        *put++ = '\n';
        break;
      case 'r':
        *put++ = '\r';
        break;
      case 't':
        *put++ = '\t';
        break;
      case 'u': {
        const auto digits = static_cast<std::size_t>(p - raw.data());
        char32_t code = hex4(raw, digits);
        p += 4;
        if (is_high_surrogate(code)) {
          const bool escape_follows = end - p >= 6 && p[0] == '\\' && p[1] == 'u';
          const char32_t low = escape_follows ? hex4(raw, digits + 6) : 0;
          if (is_low_surrogate(low)) {
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            p += 6;
          }
        }
        if (is_high_surrogate(code) || is_low_surrogate(code)) {
          if (first_lone == std::string_view::npos) first_lone = digits + 3;
          code = 0xFFFD;
        }
        put = put_utf8(put, code);
        break;
      }
      default:
        *put++ = kind;
        break;  // '"', '\\' or '/'
    }
  }
  return static_cast<std::size_t>(put - out);
}

std::string unescaped(const CheckedString& text) {
  if (!text.escaped) return std::string(text.written);
  std::string out(text.written.size(), '\0');
  std::size_t lone = 0;
  out.resize(unescape(text.written, out.data(), lone));
  return out;
}

}  // namespace tavolin_import::json
