#pragma once
// The grammar of a JSON number, shared by the reader, which also converts, and the structural skip, which
// only checks.

namespace tavolin::json {

struct NumberSyntax {
  // Just past the number; or, when it is malformed, the first byte that cannot continue it.
  const char* stop = nullptr;
  // The exponent's first digit, or null without an exponent.
  const char* exponent_start = nullptr;
  bool integer = true;  // no fraction part and no exponent
};

// Reads the number that starts at p; false when it is malformed, with `stop` at the fault.
inline bool number_syntax(const char* p, const char* end, NumberSyntax& out) {
  const auto digit = [&] { return p < end && *p >= '0' && *p <= '9'; };
  const auto at = [&](char c) { return p < end && *p == c; };
  out = NumberSyntax{};
  if (at('-')) ++p;
  if (at('0')) {
    ++p;
  } else if (digit()) {
    while (digit()) ++p;
  } else {
    out.stop = p;
    return false;
  }
  if (at('.')) {
    out.integer = false;
    ++p;
    if (!digit()) {
      out.stop = p;
      return false;
    }
    while (digit()) ++p;
  }
  if (at('e') || at('E')) {
    out.integer = false;
    ++p;
    if (at('+') || at('-')) ++p;
    out.exponent_start = p;
    if (!digit()) {
      out.stop = p;
      return false;
    }
    while (digit()) ++p;
  }
  out.stop = p;
  return true;
}

}  // namespace tavolin::json
