#include "core/json/unescape.h"

#include <cstring>

namespace tavolin::json {

namespace {

// The code point of the four hex digits from `p`, or the first byte that is not a hex digit in `bad`.
bool hex4(const char* p, const char* end, char32_t& code, const char*& bad) {
  code = 0;
  for (int k = 0; k < 4; ++k, ++p) {
    // The end is tested first, so a text cut inside the digits reports `end` as the bad byte and
    // nothing past it is read.
    if (p == end || hex_digit(*p) < 0) {
      bad = p;
      return false;
    }
    code = code * 16 + static_cast<char32_t>(hex_digit(*p));
  }
  return true;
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
    // For example U+20AC gives E2 82 AC: 2, then 2, then 0x2C, each under its marker bits.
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

CodeEscape code_escape(const char* u, const char* end) {
  using Status = CodeEscape::Status;
  char32_t code = 0;
  const char* bad = nullptr;
  if (!hex4(u + 1, end, code, bad)) return {Status::malformed, 0, bad, nullptr};
  const char* const after = u + 5;
  const auto lone = [&](const char* at) { return CodeEscape{Status::lone, 0xFFFD, after, at}; };
  if (is_low_surrogate(code)) return lone(after - 1);
  if (!is_high_surrogate(code)) return {Status::code, code, after, nullptr};
  if (after == end || *after != '\\') return lone(after);
  // A backslash as the last byte leaves the pair undecided, so this is malformed, not lone.
  if (after + 1 == end) return {Status::malformed, 0, end, nullptr};
  if (after[1] != 'u') return lone(after + 1);
  char32_t low = 0;
  if (!hex4(after + 2, end, low, bad)) return {Status::malformed, 0, bad, nullptr};
  if (!is_low_surrogate(low)) return lone(after + 5);
  // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return {Status::code, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), after + 6, nullptr};
}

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
    // Needs a byte after the backslash, which well-formed escapes guarantee.
    const char kind = *p;
    if (kind == 'u') {
      const CodeEscape escape = code_escape(p, end);
      if (escape.status == CodeEscape::Status::lone && first_lone == std::string_view::npos) {
        first_lone = static_cast<std::size_t>(p - raw.data()) + 4;  // its last digit
      }
      put = put_utf8(put, escape.code);
      p = escape.stop;
      continue;
    }
    ++p;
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
      default:
        *put++ = kind;
        break;  // '"', '\\' or '/'
    }
  }
  return static_cast<std::size_t>(put - out);
}

std::string unescaped(const CheckedString& text) {
  if (!text.escaped) return std::string(text.written);
  // No escape is shorter than what it gives, so the written length is room enough; the resize then
  // cuts to what was used.
  std::string out(text.written.size(), '\0');
  std::size_t lone = 0;
  out.resize(unescape(text.written, out.data(), lone));
  return out;
}

}  // namespace tavolin::json
