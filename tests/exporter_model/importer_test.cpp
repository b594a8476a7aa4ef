// The importer against real folders on disk, through the real core library, each read on a thread of its own.

#include "exporter/model/importer.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <mutex>

#include "core/client/core_client.h"
#include "exporter/platform/workspace.h"
#include "tests/exporter_platform/captured_log.h"

namespace tavolin::exporter {
namespace {

using test_support::CapturedLog;

// Runs the importer on fixtures and on folders built for each case, then compares the outcome and
// the log lines with what is expected. Most reads go through readAndWait, which starts one and
// keeps the event loop running until its future finishes; the permission test calls the blocking
// read in a child process instead. The workspace is replaced by one that returns a settable answer
// and notes each application id it is asked about, so no test depends on whether Arc is installed.
class CountingWorkspace final : public Workspace {
 public:
  bool isApplicationInstalled(const QString& id) const override {
    asked.append(id);
    return installed;
  }
  bool installed = false;
  mutable QStringList asked;
};

// Reads the folder and waits, running the event loop, for the read's future to hold its outcome.
ArcReadOutcome readAndWait(Importer& importer, const QString& folder) {
  const QFuture<ArcReadOutcome> read = importer.read(QUrl::fromLocalFile(folder));
  // On a timeout the test is marked as failed and a filler value returned, since calling result()
  // on an unfinished future would block. ADD_FAILURE is used because the ASSERT macros need a
  // function returning void.
  if (!QTest::qWaitFor([&] { return read.isFinished(); }, 30000)) {
    ADD_FAILURE() << "the read never completed";
    return ArcReadError::unknownForm;
  }
  EXPECT_EQ(read.resultCount(), 1);
  return read.result();
}

// A test that wants to inspect the questions passes its own workspace and keeps a pointer to it.
Importer makeImporter(std::shared_ptr<CountingWorkspace> workspace = std::make_shared<CountingWorkspace>()) {
  return Importer(std::move(workspace));
}

// Notes the thread each log line is written on.
class ThreadRecordingSink final : public LogSink {
 public:
  void write(const QString&, const QString&, const LogMessage&) override {
    // Lines can be written on a reading thread while the test's thread asks for the list, so both
    // sides take the lock.
    std::lock_guard lock(mutex_);
    threads_.push_back(QThread::currentThread());
  }
  std::vector<QThread*> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<QThread*> threads_;
};

QString fixture(const char* name) {
  // The literals are joined at compile time, so TAVOLIN_FIXTURES has to be defined as a quoted
  // string.
  return QStringLiteral(TAVOLIN_FIXTURES "/") + QLatin1String(name);
}

// Returns void because ASSERT needs it; a failure ends this helper, not the test that called it.
void copyFixture(const char* name, const QString& into) {
  ASSERT_TRUE(QDir().mkpath(into));
  ASSERT_TRUE(QFile::copy(fixture(name) + "/StorableSidebar.json", into + "/StorableSidebar.json"));
}

TEST(Importer, UsualFolderIsArcsFolderInTheRealHome) {
  // The expected home comes from the user database, not from the HOME variable, so the two may
  // differ without changing the result.
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  Importer importer = makeImporter();
  EXPECT_EQ(importer.usualFolder(),
            QUrl::fromLocalFile(QString::fromLocal8Bit(entry->pw_dir) + "/Library/Application Support/Arc/"));
  EXPECT_EQ(importer.usualFolder().toLocalFile().endsWith("Library/Application Support/Arc/"), true);
}

TEST(Importer, IsArcInstalledAsksTheWorkspaceEachTime) {
  auto workspace = std::make_shared<CountingWorkspace>();
  Importer importer = makeImporter(workspace);
  EXPECT_FALSE(importer.isArcInstalled());
  // Changed between two calls on the same importer: an answer remembered from the first call would
  // fail here.
  workspace->installed = true;
  EXPECT_TRUE(importer.isArcInstalled());
  EXPECT_EQ(workspace->asked, (QStringList{"company.thebrowser.Browser", "company.thebrowser.Browser"}));
}

TEST(Importer, AFixtureBecomesAnExportWithFavoritesCountedAsPinnedTabs) {
  CapturedLog log;
  Importer importer = makeImporter();
  // Reads the same folder straight through the core, to have the exact bytes the importer should
  // pass on.
  const auto core = tavolin::client::readArcFolder(fixture("arc-multi-profile").toStdString());
  const auto outcome = readAndWait(importer, fixture("arc-multi-profile"));
  ASSERT_TRUE(std::holds_alternative<ArcExport>(outcome));
  const ArcExport& exported = std::get<ArcExport>(outcome);
  EXPECT_EQ(exported.arcSpaces, 6);
  // Pinned tabs and favorites are added together, 82 in all.
  EXPECT_EQ(exported.tabsShown, 59 + 23);
  EXPECT_EQ(exported.folders, 23);
  EXPECT_EQ(exported.file, QByteArray::fromStdString(core.file));
  EXPECT_TRUE(log.lines().isEmpty());
}

TEST(Importer, OutcomesAndTheirLogLines) {
  QTemporaryDir dir;
  const QString root = dir.path();
  ASSERT_TRUE(QDir().mkpath(root + "/directory/StorableSidebar.json"));
  ASSERT_TRUE(QDir().mkpath(root + "/empty"));
  QFile empty(root + "/empty/StorableSidebar.json");
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  copyFixture("arc-home-profiles", root + "/Application Support/Ärc Dätä");
  // Writes the bytes, then sets the file to `size`. For "newer" the size is the 14 bytes just
  // written, so nothing changes; for "huge" the file grows to one byte over 64 MB.
  const auto sidebarIn = [&](const QString& folder, const QByteArray& bytes, qint64 size) {
    EXPECT_TRUE(QDir().mkpath(root + "/" + folder));
    QFile file(root + "/" + folder + "/StorableSidebar.json");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.resize(size));
  };
  sidebarIn("newer", R"({"version": 2})", 14);
  sidebarIn("huge", R"({"version": 1})", 64 * 1024 * 1024 + 1);  // sparse: never read, only measured

  struct Row {
    const char* name;
    QString folder;
    const char* outcome;
    QStringList lines;
  };
  // A missing folder or file is an ordinary case and logs nothing, while a sidebar that exists but
  // can't be used leaves one line with the cause. The numbers after "export" are Spaces, tabs
  // shown and folders.
  const Row rows[] = {
      {"missing folder", root + "/nowhere", "noData", {}},
      {"no sidebar file", root, "noData", {}},
      {"sidebar name is a folder",
       root + "/directory",
       "noData",
       {"default: Arc's sidebar isn't readable: is a directory"}},
      {"empty sidebar file",
       root + "/empty",
       "damaged",
       {"default: Arc's sidebar is in an unknown form: not JSON (line 1, column 0)"}},
      {"a newer version",
       root + "/newer",
       "unknownForm",
       {"default: Arc's sidebar is in an unknown form: version 2"}},
      {"over the size read",
       root + "/huge",
       "tooLarge",
       {"default: Arc's sidebar is in an unknown form: over 64 MB"}},
      {"spaces and non-ASCII letters in the path",
       root + "/Application Support/Ärc Dätä",
       "export 2 9 8",
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new capture per row, so a row sees only the lines of its own read.
    CapturedLog log;
    Importer importer = makeImporter();
    const auto outcome = readAndWait(importer, row.folder);
    QString seen;
    if (const auto* e = std::get_if<ArcExport>(&outcome)) {
      seen = QString("export %1 %2 %3").arg(e->arcSpaces).arg(e->tabsShown).arg(e->folders);
    } else {
      const ArcReadError error = std::get<ArcReadError>(outcome);
      seen = error == ArcReadError::noData     ? "noData"
             : error == ArcReadError::damaged  ? "damaged"
             : error == ArcReadError::tooLarge ? "tooLarge"
                                               : "unknownForm";
    }
    EXPECT_EQ(seen, row.outcome);
    EXPECT_EQ(log.lines(), row.lines);
  }
}

TEST(Importer, ReadsOffTheCallingThread) {
  QTemporaryDir dir;
  QFile empty(dir.filePath("StorableSidebar.json"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  // The thread is known only through a log line, which is why this test needs a read that writes
  // one.
  const auto sink = std::make_shared<ThreadRecordingSink>();
  setExporterLogSink(sink);
  Importer importer = makeImporter();
  // The empty file is damaged, which the read logs from wherever it runs.
  EXPECT_EQ(readAndWait(importer, dir.path()), ArcReadOutcome(ArcReadError::damaged));
  setExporterLogSink(nullptr);
  // Stops here if nothing was logged, as front() on an empty list is undefined.
  ASSERT_EQ(sink->threads().size(), 1u);
  EXPECT_NE(sink->threads().front(), QThread::currentThread());
}

TEST(Importer, AnUnreadableSidebarIsNoData) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  QTemporaryDir dir;
  copyFixture("arc-home-profiles", dir.path() + "/arc");
  // Leaves the owner write permission only. The chmod after it opens the temporary folder, which
  // is created for its owner alone, so that the child is stopped by the file and not by the
  // folder.
  ASSERT_TRUE(QFile::setPermissions(dir.path() + "/arc/StorableSidebar.json", QFileDevice::WriteOwner));
  ::chmod(dir.path().toLocal8Bit().constData(), 0755);
  // Root reads anything, so the read happens in a child running as nobody.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path, so it neither goes on with the test run nor runs
  // the destructor that would remove the folder under the parent. Its exit code is the result: 0
  // for noData, 1 for another outcome, 3 if it could not change user.
  if (child == 0) {
    // The group has to change first: once the user is no longer root, the process may not change
    // its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    // The blocking read is called directly, since a forked child has only the thread that called
    // fork and none of the parent's workers.
    const auto outcome = Importer::readOffMain(dir.path() + "/arc");
    ::_exit(std::holds_alternative<ArcReadError>(outcome) &&
                    std::get<ArcReadError>(outcome) == ArcReadError::noData
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit code means something only if the child ended normally, not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 3) << "could not become nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a sidebar without read permission must give noData";
}

}  // namespace
}  // namespace tavolin::exporter
