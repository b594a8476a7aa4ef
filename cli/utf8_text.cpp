/*
 * Takes a text as UTF-8 when the search for ill-formed bytes reaches its end.
 */
#include "cli/utf8_text.h"

#include "core/support/utf8.h"

namespace tavolin::cli {

bool is_utf8(std::string_view text) {
  return tavolin::first_ill_formed_utf8(text) == text.size();
}

}  // namespace tavolin::cli
