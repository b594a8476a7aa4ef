#include "core/json/well_formed_utf8.h"

#include "core/json/scan.h"

namespace tavolin::json {

std::size_t first_invalid_utf8(std::string_view text) {
  // Most kept strings are short and ASCII: that is seen inline, and the selected check runs from the first
  // byte that is not ASCII, or from where the inline look stopped (a sequence start either way).
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  if (const char* hit = detail::first_in_head<detail::non_ascii_mask16, detail::scalar_non_ascii>(p, end)) {
    if (hit == end) return text.size();
    p = hit;
  }
  const auto ascii = static_cast<std::size_t>(p - begin);
  return ascii + detail::active_scans.first_invalid_utf8.load(std::memory_order_relaxed)(text.substr(ascii));
}

}  // namespace tavolin::json
