// Whole runs of the application in a process of its own: nothing is written under the home folder by a run
// that uses both panels, and the process ends when its window closes even while a read is held up. A run
// fails on a sanitizer's report in its output whatever its status. (Quitting during real reads: quit_test.)

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/exporter_app/probe_environment.h"
#include "tests/exporter_app/sanitizer_report.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

QStringList everythingUnder(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
  found.sort();
  return found;
}

TEST(Run, UsingBothPanelsAndQuittingLeavesTheHomeFolderAsItWas) {
  QTemporaryDir home;
  QTemporaryDir runtime;
  ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QStringList before = everythingUnder(home.path());

  QProcess probe;
  probe.setProcessEnvironment(homeAt(home.path(), runtime.path(), TAVOLIN_REAL_CORE_DIR));
  probe.start(QStringLiteral(TAVOLIN_RUN_PROBE),
              {QStringLiteral("panels"), QStringLiteral(TAVOLIN_FIXTURES "/arc-multi-profile")});
  const bool ended = probe.waitForFinished(60000);
  if (!ended) probe.kill();
  const QString said = QString::fromUtf8(probe.readAllStandardOutput());
  const QString errors = QString::fromUtf8(probe.readAllStandardError());
  ASSERT_TRUE(ended) << said.toStdString();
  EXPECT_EQ(test_support::sanitizerReport(errors), QString()) << errors.toStdString();
  EXPECT_EQ(probe.exitCode(), 0) << said.toStdString() << errors.toStdString();
  EXPECT_EQ(said, "open panel cancelled\nsave panel cancelled\nevent loop ended\n");
  EXPECT_EQ(everythingUnder(home.path()), before);
}

TEST(Run, ClosingTheWindowEndsTheProcessWhileAReadIsHeldUp) {
  QTemporaryDir home;
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QStringList before = everythingUnder(home.path());

  QProcess probe;
  // A core whose read never returns, as over a stalled network folder (a FIFO would not do: the core opens
  // the sidebar file without waiting for a writer).
  QProcessEnvironment environment = homeAt(home.path(), runtime.path(), TAVOLIN_FAKE_CORE_DIR);
  environment.insert("TAVOLIN_FAKE_CORE", "held");
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(TAVOLIN_RUN_PROBE), {QStringLiteral("held-read"), home.path()});
  // Generous: the run itself takes a fraction of a second; a process that waits for the read never ends.
  const bool ended = probe.waitForFinished(30000);
  if (!ended) {
    probe.kill();
    probe.waitForFinished();
  }
  const QString said = QString::fromUtf8(probe.readAllStandardOutput());
  const QString errors = QString::fromUtf8(probe.readAllStandardError());
  ASSERT_TRUE(ended) << "still running after its window closed; it said: " << said.toStdString();
  EXPECT_EQ(test_support::sanitizerReport(errors), QString()) << errors.toStdString();
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
  EXPECT_EQ(said, "closing the window\nevent loop ended\n");
  EXPECT_EQ(everythingUnder(home.path()), before) << "nothing is written at the end";
}

}  // namespace
}  // namespace tavolin::exporter
