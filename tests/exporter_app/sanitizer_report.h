#pragma once
// A sanitizer's report in what a child process wrote to standard error. A report printed by one thread can
// race with another thread's exit and leave the status at 0, so a run counts as failed whenever its output
// holds one, whatever its status.

#include <QString>
#include <QStringList>

namespace tavolin::exporter::test_support {

// The first line of the first report in `errors`, or an empty text when there is none.
inline QString sanitizerReport(const QString& errors) {
  static const QStringList headers = {
      QStringLiteral("ERROR: AddressSanitizer"),       QStringLiteral("ERROR: LeakSanitizer"),
      QStringLiteral("WARNING: ThreadSanitizer"),      QStringLiteral("runtime error:"),
      QStringLiteral("AddressSanitizer:DEADLYSIGNAL"), QStringLiteral("ThreadSanitizer:DEADLYSIGNAL")};
  for (const QString& line : errors.split(u'\n')) {
    for (const QString& header : headers) {
      if (line.contains(header)) return line;
    }
  }
  return {};
}

}  // namespace tavolin::exporter::test_support
