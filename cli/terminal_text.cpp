/*
 * Escapes a text for display or as JSON in one left-to-right walk over its UTF-8 sequences. Both
 * functions take each sequence's length and form from utf8_sequence_at, decode the well-formed
 * ones with code_point and let commands_a_terminal choose what to escape, so both outputs escape
 * the same control characters. They differ in how an escape is spelled and in how they treat
 * ill-formed bytes, quotes and backslashes.
 */
#include "cli/terminal_text.h"

#include <cstdint>
#include <cstdio>

#include "core/support/utf8.h"

namespace tavolin::cli {

namespace {

// The code point of a well-formed sequence.
std::uint32_t code_point(std::string_view sequence) {
  // Through unsigned char first: where char is signed, a byte from 0x80 up would otherwise widen
  // with its high bits set.
  const auto byte = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[k]));
  };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      // U+202E is E2 80 AE: 0x2 << 12, 0x00 << 6 and 0x2E join to 0x202E.
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

bool commands_a_terminal(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

void append_visibly(std::string& out, const char* form, std::uint32_t value) {
  char shown[16];
  const int length = std::snprintf(shown, sizeof shown, form, static_cast<unsigned>(value));
  out.append(shown, static_cast<std::size_t>(length));
}

}  // namespace

std::string terminal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const tavolin::Utf8Sequence sequence = tavolin::utf8_sequence_at(text, at);
    if (!sequence.well_formed) {
      for (std::size_t k = 0; k < sequence.length; ++k) {
        append_visibly(out, "\\x{%x}", static_cast<unsigned char>(text[at + k]));
      }
    } else if (const std::uint32_t c = code_point(text.substr(at, sequence.length)); commands_a_terminal(c)) {
      append_visibly(out, "\\u{%x}", c);
    } else {
      out.append(text, at, sequence.length);
    }
    at += sequence.length;
  }
  return out;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t at = 0; at < text.size();) {
    const tavolin::Utf8Sequence sequence = tavolin::utf8_sequence_at(text, at);
    const std::string_view bytes = text.substr(at, sequence.length);
    at += sequence.length;
    if (!sequence.well_formed) {
      out += "\\ufffd";
    } else if (bytes == "\"" || bytes == "\\") {
      out += '\\';
      out += bytes;
    } else if (const std::uint32_t c = code_point(bytes); commands_a_terminal(c)) {
      // Four digits are enough: no character chosen by commands_a_terminal lies above U+2069, so
      // no surrogate pair is needed.
      append_visibly(out, "\\u%04x", c);
    } else {
      out += bytes;
    }
  }
  return out + "\"";
}

}  // namespace tavolin::cli
