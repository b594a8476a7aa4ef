// The date of an instant in the local time zone. CTest runs these with TZ=UTC; rows that need another zone
// set a POSIX zone rule (no time zone database needed) and put UTC back afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>

#include "exporter/platform/clock.h"

namespace tavolin::exporter {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Converts fixed UTC instants to calendar dates under a chosen time zone and compares year, month
// and day. The zone is process-wide state in TZ, so each row holds a LocalZone guard while it
// calls the calendar, and the guard's destructor puts UTC back before the next row. A second test
// brackets the clock between two direct readings.
class LocalZone {
 public:
  explicit LocalZone(const char* rule) { set(rule); }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;
  ~LocalZone() { set("UTC0"); }

 private:
  // The C library keeps its own copy of the zone; tzset() makes it read the changed TZ.
  static void set(const char* rule) {
    ::setenv("TZ", rule, 1);
    ::tzset();
  }
};

struct DateCase {
  const char* name;
  const char* zone;
  system_clock::time_point at;
  CalendarDate expected;
};

TEST(CurrentCalendar, GivesTheLocalGregorianDate) {
  // POSIX offsets count westward, so EAST-9 is nine hours ahead of UTC: 15:00 becomes midnight on
  // the 10th. The summer row is 22:30 UTC on 30 June, 00:30 on 1 July at +2 but still June at +1.
  // One nanosecond before 1970 must round down, not toward zero.
  const DateCase cases[] = {
      {"noon in UTC", "UTC0", sys_days{2025y / 1 / 9} + 12h, {2025, 1, 9}},
      {"east of UTC, already the next day", "EAST-9", sys_days{2025y / 1 / 9} + 15h, {2025, 1, 10}},
      {"west of UTC, still the day before", "WEST8", sys_days{2025y / 1 / 9} + 5h, {2025, 1, 8}},
      {"new year east of UTC", "EAST-9", sys_days{2024y / 12 / 31} + 20h, {2025, 1, 1}},
      {"summer time moves the day",
       "CET-1CEST,M3.5.0,M10.5.0/3",
       sys_days{2025y / 7 / 1} - 90min,
       {2025, 7, 1}},
      {"last nanosecond of a leap day", "UTC0", sys_days{2024y / 3 / 1} - 1ns, {2024, 2, 29}},
      {"last nanosecond before 1970", "UTC0", sys_days{1970y / 1 / 1} - 1ns, {1969, 12, 31}},
      {"first instant of 1970", "UTC0", sys_days{1970y / 1 / 1}, {1970, 1, 1}},
      {"earliest instant the clock holds", "UTC0", system_clock::time_point::min(), {1677, 9, 21}},
      {"latest instant the clock holds", "UTC0", system_clock::time_point::max(), {2262, 4, 11}},
  };
  // Made once, before any row sets its zone, so the calendar must look the zone up at each call.
  const Calendar calendar = currentCalendar();
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalZone zone(c.zone);
    const CalendarDate date = calendar(c.at);
    EXPECT_EQ(date.year, c.expected.year);
    EXPECT_EQ(date.month, c.expected.month);
    EXPECT_EQ(date.day, c.expected.day);
  }
}

TEST(SystemClock, TellsTheCurrentTime) {
  const Clock clock = systemClock();
  const auto before = system_clock::now();
  const auto now = clock();
  const auto after = system_clock::now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace tavolin::exporter
