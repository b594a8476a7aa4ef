/*
 * Runs the currently selected UTF-8 check on the text through an atomic pointer.
 */
#include "core/json/utf8.h"

#include "core/json/scan.h"

namespace tavolin_import::json {

std::size_t first_invalid_utf8(std::string_view text) {
  return detail::active_scans.first_invalid_utf8.load(std::memory_order_relaxed)(text);
}

}  // namespace tavolin_import::json
