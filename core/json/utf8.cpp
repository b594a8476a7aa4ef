#include "core/json/utf8.h"

#include "core/json/scan.h"
#include "core/support/utf8.h"

namespace tavolin_import::json {

std::size_t first_invalid_utf8(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t i = 0;
  while (true) {
    i = static_cast<std::size_t>(first_non_ascii(begin + i, end) - begin);
    if (i == text.size()) return i;
    const auto sequence = tavolin::utf8_sequence_at(text, i);
    if (!sequence.well_formed) return i;
    i += sequence.length;
  }
}

}  // namespace tavolin_import::json
