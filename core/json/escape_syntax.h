#pragma once
// The grammar of a string's escape after its backslash, shared by the reader and the structural skip.

#include "core/json/unescape.h"

namespace tavolin::json {

// The escape whose letter is at p, the byte after its backslash: true with `stop` just past the escape when
// it is one of JSON's; false with `stop` at the first byte that cannot continue it.
inline bool escape_syntax(const char* p, const char* end, const char*& stop) {
  stop = p;
  if (p == end) return false;
  switch (*p) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      stop = p + 1;
      return true;
    case 'u':
      for (int k = 1; k <= 4; ++k) {
        stop = p + k;
        if (stop == end || hex_digit(*stop) < 0) return false;
      }
      stop = p + 5;
      return true;
    default:
      return false;
  }
}

}  // namespace tavolin::json
