#include "core/client/repaired_utf8.h"

#include "core/support/utf8.h"

namespace tavolin_client {

std::string repairedUtf8(std::string_view bytes) {
  constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto sequence = tavolin::utf8_sequence_at(bytes, i);
    if (sequence.well_formed) {
      text.append(bytes, i, sequence.length);
    } else {
      text.append(replacement);
    }
    i += sequence.length;
  }
  return text;
}

}  // namespace tavolin_client
