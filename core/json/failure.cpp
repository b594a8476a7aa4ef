/*
 * Turns a byte offset into a line and column by scanning the input before it.
 */
#include "core/json/failure.h"

#include <algorithm>

namespace tavolin::json {

Failure failure_at(FailureKind kind, std::string_view input, std::size_t at) {
  const std::string_view before = input.substr(0, at);
  const auto feeds = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t last_feed = before.rfind('\n');
  const std::size_t line_start = last_feed == std::string_view::npos ? 0 : last_feed + 1;
  const std::size_t stopped_on_byte = at < input.size() ? 1 : 0;
  return Failure{kind, feeds + 1, at - line_start + stopped_on_byte};
}

}  // namespace tavolin::json
