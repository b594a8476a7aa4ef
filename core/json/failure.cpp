#include "core/json/failure.h"

#include <algorithm>

namespace tavolin_import::json {

Failure failure_at(FailureKind kind, std::string_view input, std::size_t consumed) {
  const std::string_view read = input.substr(0, consumed);
  const auto lines = static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
  const std::size_t last_feed = read.rfind('\n');
  const std::size_t column = last_feed == std::string_view::npos ? read.size() : read.size() - last_feed - 1;
  return Failure{kind, lines + 1, column};
}

}  // namespace tavolin_import::json
