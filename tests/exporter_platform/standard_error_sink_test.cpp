// The log's standard-error sink: one formatted line per message, and the exporter's log writing there in a
// build without the journal, or where no journal runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "exporter/platform/log.h"
#include "exporter/platform/standard_error_sink.h"
#include "tests/exporter_platform/qt_printers.h"
#include "tests/exporter_platform/stderr_capture.h"

namespace tavolin::exporter {
namespace {

using test_support::StderrCapture;

// Whether this build logs to a journal that runs on this machine, where its lines are out of the test's
// sight.
bool journalRuns() {
#if defined(TAVOLIN_LINUX_DESKTOP)
  return ::access("/run/systemd/journal/socket", F_OK) == 0;
#else
  return false;
#endif
}

struct FormatCase {
  const char* name;
  QString subsystem;
  QString category;
  LogMessage message;
  QByteArray expected;
};

TEST(StandardErrorSink, WritesOneFormattedLinePerMessage) {
  const FormatCase cases[] = {
      {"default level",
       "app.tavolin.Exporter",
       "export",
       {LogLevel::defaultLevel, "saved %{public}ld bytes", {LogArgument::publicNumber(120)}},
       "app.tavolin.Exporter [export] default: saved 120 bytes\n"},
      {"error level, private argument redacted",
       "app.tavolin.Exporter",
       "export",
       {LogLevel::error, "save failed: %{private}s", {LogArgument::privateText("/home/ann/secret.json")}},
       "app.tavolin.Exporter [export] error: save failed: <private>\n"},
      {"other names, text in UTF-8",
       "app.example",
       "reading",
       {LogLevel::defaultLevel,
        "Arc’s sidebar isn’t readable: %{public}s",
        {LogArgument::publicText("caf\u00e9")}},
       "app.example [reading] default: Arc\xe2\x80\x99s sidebar isn\xe2\x80\x99t readable: caf\xc3\xa9\n"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    StderrCapture capture;
    StandardErrorSink().write(c.subsystem, c.category, c.message);
    EXPECT_EQ(capture.finish(), c.expected);
  }
}

TEST(ExporterLog, GoesToStandardErrorWhereNoJournalRuns) {
  if (journalRuns()) GTEST_SKIP() << "a journal runs on this machine; its lines are not visible here";
  setExporterLogSink(nullptr);
  StderrCapture capture;
  exporterLog().log(
      LogLevel::defaultLevel, "read %{public}ld Arc Spaces, %{public}ld pinned tabs, %{public}ld folders",
      {LogArgument::publicNumber(3), LogArgument::publicNumber(42), LogArgument::publicNumber(5)});
  EXPECT_EQ(capture.finish(),
            "app.tavolin.Exporter [export] default: read 3 Arc Spaces, 42 pinned tabs, 5 folders\n");
}

}  // namespace
}  // namespace tavolin::exporter
