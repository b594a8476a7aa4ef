// Quitting the application while it reads a large sidebar, at many moments: the read's thread is never
// joined, so the process ends while that thread is still inside the core. Each run must end with status 0 and
// without a sanitizer report. Freed memory is filled (glibc's MALLOC_PERTURB_; the sanitizer build poisons it
// anyway) and each run holds its end back after the exit-time destructors, so that a read which meets
// anything destroyed under it fails loudly rather than by luck. The quits are spread over the read's whole
// length as measured in the same build, so the sanitizer build (slower by many times) quits mid-read too.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/exporter_app/probe_environment.h"
#include "tests/exporter_app/sanitizer_report.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

// A sidebar whose read lasts long enough to be quit during it, in every build.
constexpr int sidebarMiB = 64;
constexpr int runs = 12;

QProcessEnvironment probeEnvironment(const QString& home, const QString& runtime) {
  QProcessEnvironment environment = homeAt(home, runtime, TAVOLIN_REAL_CORE_DIR);
  // glibc fills every freed block with this byte, and every new one with its complement; without its
  // per-thread cache, small blocks too. The sanitizer's allocator ignores both and poisons freed memory
  // itself.
  environment.insert("MALLOC_PERTURB_", "165");
  environment.insert("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
  return environment;
}

TEST(Quit, WhileALargeSidebarIsReadEndsCleanlyEveryTime) {
  QTemporaryDir home;
  QTemporaryDir runtime;
  QTemporaryDir arc;
  ASSERT_TRUE(home.isValid() && runtime.isValid() && arc.isValid());
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcess generator;
  generator.start(QStringLiteral(TAVOLIN_GENERATE_SIDEBAR), {QString::number(sidebarMiB), arc.path()});
  ASSERT_TRUE(generator.waitForFinished(120000));
  ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

  // A run of the probe that must end with status 0 and no sanitizer report.
  const auto runProbe = [&](const QStringList& arguments, QString& said, QString& errors) {
    QProcess probe;
    probe.setProcessEnvironment(probeEnvironment(home.path(), runtime.path()));
    probe.start(QStringLiteral(TAVOLIN_RUN_PROBE), arguments);
    const bool ended = probe.waitForFinished(60000);
    if (!ended) {
      probe.kill();
      probe.waitForFinished();
    }
    said = QString::fromUtf8(probe.readAllStandardOutput());
    errors = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_TRUE(ended) << "still running after Quit; it said: " << said.toStdString();
    EXPECT_EQ(test_support::sanitizerReport(errors), QString()) << errors.toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
  };
  // One whole read first, to learn how long a read lasts in this build under these conditions.
  QString said;
  QString errors;
  runProbe({QStringLiteral("read"), arc.path()}, said, errors);
  const QRegularExpressionMatch readTime =
      QRegularExpression(QStringLiteral("^read in (\\d+) ms\nevent loop ended\n$")).match(said);
  ASSERT_TRUE(readTime.hasMatch()) << said.toStdString();
  const int readMs = readTime.captured(1).toInt();

  // Quits spread over the read, each run's end held back long enough for the read to go on to its end
  // among whatever exit destroyed.
  int quitsDuringTheRead = 0;
  for (int run = 0; run < runs; ++run) {
    const int delayMs = readMs * run / runs;
    const int holdMs = readMs + 100;
    SCOPED_TRACE(testing::Message() << "read of " << readMs << " ms quit after " << delayMs << " ms");
    runProbe(
        {QStringLiteral("quit-while-reading"), arc.path(), QString::number(delayMs), QString::number(holdMs)},
        said, errors);
    EXPECT_TRUE(said == "quit while reading\nevent loop ended\n" ||
                said == "quit after the read\nevent loop ended\n")
        << said.toStdString();
    if (said.startsWith("quit while reading")) ++quitsDuringTheRead;
  }
  // Runs that quit after the read prove nothing about quitting during one.
  EXPECT_GE(quitsDuringTheRead, runs / 2);
}

}  // namespace
}  // namespace tavolin::exporter
