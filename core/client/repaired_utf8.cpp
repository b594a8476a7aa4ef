/*
 * Copies the stretches between ill-formed sequences and puts U+FFFD in place of each sequence.
 */
#include "core/client/repaired_utf8.h"

#include "core/support/utf8.h"

namespace tavolin::client {

std::string repairedUtf8(std::string_view bytes) {
  constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  std::size_t kept = 0;  // bytes before this are in text
  tavolin::walk_utf8(bytes, 0, [&](std::size_t at, std::size_t length) {
    // For "a", 0xFF, "b", reported at 1 with length 1, this adds "a" and kept becomes 2; the "b"
    // follows after the walk.
    text.append(bytes.substr(kept, at - kept));
    text.append(replacement);
    kept = at + length;
    return true;
  });
  text.append(bytes.substr(kept));
  return text;
}

}  // namespace tavolin::client
