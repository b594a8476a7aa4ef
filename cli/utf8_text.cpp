#include "cli/utf8_text.h"

#include "core/support/utf8.h"

namespace tavolin_cli {

bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto sequence = tavolin::utf8_sequence_at(text, i);
    if (!sequence.well_formed) return false;
    i += sequence.length;
  }
  return true;
}

}  // namespace tavolin_cli
