// The journal sink on a machine where no journal runs: the formatted lines go to standard error.

#include <gtest/gtest.h>

#include <QByteArray>

#include "exporter/platform/journal_sink.h"
#include "exporter/platform/log.h"
#include "tests/exporter_platform/qt_printers.h"
#include "tests/exporter_platform/stderr_capture.h"

namespace tavolin::exporter {
namespace {

using test_support::StderrCapture;

const LogMessage saveFailed{
    LogLevel::error, "save failed: %{private}s", {LogArgument::privateText("secret")}};
const QByteArray saveFailedLine = "app.tavolin.Exporter [export] error: save failed: <private>\n";

TEST(JournalSink, WithoutAJournalSocketWritesToStandardError) {
  StderrCapture capture;
  JournalSink("/nonexistent/tavolin/journal/socket").write("app.tavolin.Exporter", "export", saveFailed);
  EXPECT_EQ(capture.finish(), saveFailedLine);
}

}  // namespace
}  // namespace tavolin::exporter
