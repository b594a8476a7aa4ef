/*
 * Supplies the real clock and the local calendar as callables that compute afresh on each call.
 */
#include "exporter/platform/clock.h"

namespace tavolin::exporter {

Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

Calendar currentCalendar() {
  return [](std::chrono::system_clock::time_point at) { return tavolin::localDate(at); };
}

}  // namespace tavolin::exporter
