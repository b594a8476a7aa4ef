#include "exporter/platform/clock.h"

#include <QCalendar>
#include <QDateTime>

namespace tavolin_exporter {

Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

Calendar currentCalendar() {
  return [](std::chrono::system_clock::time_point at) {
    // Rounded down: an instant just before midnight, or just before 1970, belongs to the day it falls in.
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(at.time_since_epoch()).count();
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
    if (!date.isValid()) return CalendarDate{};
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Gregorian).partsFromDate(date);
    return CalendarDate{parts.year, parts.month, parts.day};
  };
}

}  // namespace tavolin_exporter
