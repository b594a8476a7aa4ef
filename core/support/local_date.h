#pragma once
// A day of the calendar in the user's local time zone, the date a suggested file name carries. Worked out
// here once for the window and the command line, so both name a file made at the same moment alike.

#include <chrono>

namespace tavolin {

// Year, month and day of the Gregorian calendar; a component the calendar cannot give is 0.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date `at` falls on in the local time zone, as TZ names it when the zone was last read (tzset).
CalendarDate localDate(std::chrono::system_clock::time_point at);

// The local date now.
CalendarDate today();

}  // namespace tavolin
