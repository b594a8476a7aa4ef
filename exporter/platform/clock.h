#pragma once
// The clock and the calendar that split its time into a date, injectable so that dates can be fixed in tests.

#include <chrono>
#include <functional>

#include "core/support/local_date.h"

namespace tavolin::exporter {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// Year, month and day of a point in time; a component the calendar does not give is 0.
using CalendarDate = tavolin::CalendarDate;
using Calendar = std::function<CalendarDate(std::chrono::system_clock::time_point)>;

Clock systemClock();
// The Gregorian calendar in the local time zone.
Calendar currentCalendar();

}  // namespace tavolin::exporter
