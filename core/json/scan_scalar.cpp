// The scalar loops: portable, a byte at a time, and the reference the wider sets must agree with.

#include "core/json/scan.h"

namespace tavolin::json::detail {

namespace {

bool is_continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

std::size_t scalar_invalid_utf8(std::string_view text) {
  return tavolin::first_ill_formed_utf8<scalar_non_ascii>(text);
}

}  // namespace

std::size_t last_sequence_start(std::string_view text, std::size_t at) {
  // A sequence is at most four bytes: at most three continuation bytes after its first.
  std::size_t start = at;
  while (start > 0 && at - start < 3 && is_continuation(static_cast<unsigned char>(text[start - 1]))) --start;
  if (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0xC0) --start;
  return start;
}

BlockClasses scalar_classify_block(const char* p) {
  BlockClasses classes;
  for (unsigned i = 0; i < 64; ++i) {
    const char c = p[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == '"') classes.quote |= bit;
    if (c == '\\') classes.backslash |= bit;
    if (static_cast<unsigned char>(c) < 0x20) classes.control |= bit;
    if (is_whitespace(c)) classes.whitespace |= bit;
    if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') classes.structural |= bit;
  }
  return classes;
}

const ScanSet scalar_scans{"scalar",         scalar_string_special, scalar_whitespace_end,
                           scalar_non_ascii, scalar_invalid_utf8,   scalar_classify_block};

}  // namespace tavolin::json::detail
