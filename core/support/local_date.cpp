#include "core/support/local_date.h"

#include <ctime>

namespace tavolin {

CalendarDate localDate(std::chrono::system_clock::time_point at) {
  // Rounded down: an instant just before midnight, or just before 1970, belongs to the day it falls in.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  if (::localtime_s(&local, &moment) != 0) return {};
#else
  if (::localtime_r(&moment, &local) == nullptr) return {};
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate today() {
  return localDate(std::chrono::system_clock::now());
}

}  // namespace tavolin
