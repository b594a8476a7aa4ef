// Atomic saves with QSaveFile: exact bytes, replacement, and the platform's words when a save cannot happen.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "exporter/platform/file_writer.h"
#include "tests/exporter_platform/qt_printers.h"
#include "tests/exporter_platform/temporary_folder.h"

namespace tavolin::exporter {
namespace {

using test_support::qPath;
using test_support::TemporaryFolder;
using test_support::writeFile;
namespace fs = std::filesystem;

QByteArray contents(const fs::path& path) {
  QFile file(qPath(path));
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

// Every path under the folder, so that a failed save can be shown to leave nothing behind.
std::set<fs::path> everythingUnder(const fs::path& folder) {
  std::set<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path());
  return paths;
}

QByteArray allByteValues() {
  QByteArray bytes;
  for (int value = 0; value < 256; ++value) bytes.append(static_cast<char>(value));
  return bytes;
}

struct BytesCase {
  const char* name;
  QByteArray bytes;
};

TEST(SaveFileWriter, WritesExactlyTheBytes) {
  const BytesCase cases[] = {
      {"nothing", QByteArray()},
      {"JSON without a final line feed", "{\n  \"format\": \"tavolin-sidebar\"\n}"},
      {"NUL and non-ASCII", QByteArray("a\0b caf\xc3\xa9 \xe2\x80\x99 \xff\xfe", 17)},
      {"every byte value", allByteValues()},
      {"several megabytes", QByteArray(5 * 1024 * 1024 + 3, 'x')},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.exists());
    const fs::path target = folder / "Arc export 2025-01-09.json";
    EXPECT_EQ(SaveFileWriter().writeAtomically(qPath(target), c.bytes, {}), WriteOutcome(Written{}));
    EXPECT_EQ(contents(target), c.bytes);
    // No temporary file is left beside the target.
    EXPECT_EQ(everythingUnder(folder.path()), std::set<fs::path>{target});
  }
}

TEST(SaveFileWriter, ReplacesAnExistingFileWhole) {
  TemporaryFolder folder;
  ASSERT_TRUE(folder.exists());
  const fs::path target = folder / "export.json";
  writeFile(target, std::string(1000, 'o'));
  EXPECT_EQ(SaveFileWriter().writeAtomically(qPath(target), "new", {}), WriteOutcome(Written{}));
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(everythingUnder(folder.path()), std::set<fs::path>{target});
}

struct FailureCase {
  const char* name;
  std::string target;  // relative to the folder, which holds "file" (a file) and "folder" (an empty folder)
  QString expected;
};

TEST(SaveFileWriter, FailsWithThePlatformsDescriptionAndLeavesEverythingAsItWas) {
  const FailureCase cases[] = {
      {"missing folder", "missing/export.json", "No such file or directory"},
      {"missing folders", "missing/deeper/export.json", "No such file or directory"},
      {"a file used as a folder", "file/export.json", "Not a directory"},
      {"the target is a folder", "folder", "Is a directory"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.exists());
    writeFile(folder / "file", "kept");
    fs::create_directory(folder / "folder");
    const std::set<fs::path> before = everythingUnder(folder.path());

    EXPECT_EQ(SaveFileWriter().writeAtomically(qPath(folder / c.target), "bytes", {}),
              WriteOutcome(c.expected));
    EXPECT_EQ(everythingUnder(folder.path()), before);
    EXPECT_EQ(contents(folder / "file"), "kept");
  }
}

// The file the export was read from is never written over, whatever the spelling of the target: the same
// path, "..", a symbolic link, a hard link. Another file of the same name elsewhere is written as usual.
TEST(SaveFileWriter, NeverWritesOverTheFileTheBytesCameFrom) {
  TemporaryFolder folder;
  ASSERT_TRUE(folder.exists());
  fs::create_directories(folder / "Arc");
  fs::create_directories(folder / "other");
  const fs::path sidebar = folder / "Arc" / "StorableSidebar.json";
  writeFile(sidebar, "arc's own bytes");
  fs::create_symlink(sidebar, folder / "link.json");
  fs::create_hard_link(sidebar, folder / "hard.json");
  const QString refusal = QStringLiteral("that is Arc’s sidebar file, which is never written over");
  const struct {
    const char* name;
    fs::path target;
    WriteOutcome expected;
  } cases[] = {
      {"the same path", sidebar, refusal},
      {"through ..", folder / "other" / ".." / "Arc" / "StorableSidebar.json", refusal},
      {"a symbolic link to it", folder / "link.json", refusal},
      {"a hard link to it", folder / "hard.json", refusal},
      {"a file of the same name elsewhere", folder / "other" / "StorableSidebar.json", Written{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveFileWriter().writeAtomically(qPath(c.target), "export", qPath(sidebar)), c.expected);
    EXPECT_EQ(contents(sidebar), "arc's own bytes");
  }
  EXPECT_EQ(contents(folder / "other" / "StorableSidebar.json"), "export");
  EXPECT_EQ(everythingUnder(folder.path()), (std::set<fs::path>{folder / "Arc", sidebar, folder / "other",
                                                                folder / "other" / "StorableSidebar.json",
                                                                folder / "link.json", folder / "hard.json"}));
}

// The window's save passes the same gate as the command line: Arc's own sidebar and its dated backups are
// refused while the export came from another folder, and a file that merely has Arc's name elsewhere is not.
TEST(SaveFileWriter, NeverWritesOverArcsOwnFilesWhileTheExportCameFromAnotherFolder) {
  TemporaryFolder folder;
  ASSERT_TRUE(folder.exists());
  const fs::path home = folder / "home" / "Library" / "Application Support" / "Arc";
  fs::create_directories(home);
  fs::create_directories(folder / "backup" / "Arc");
  fs::create_directories(folder / "other");
  const fs::path sidebar = home / "StorableSidebar.json";
  const fs::path dated = home / "StorableSidebar.2026-12-01-09-30-00-123.json";
  writeFile(sidebar, "arc's own bytes");
  writeFile(dated, "arc's backup");
  const fs::path source = folder / "backup" / "Arc" / "StorableSidebar.json";
  writeFile(source, "the copy read");
  const QString sidebarRefusal = QStringLiteral("that is Arc’s sidebar file, which is never written over");
  const QString fileRefusal = QStringLiteral("that is one of Arc’s own files, which is never written over");
  const struct {
    const char* name;
    fs::path target;
    WriteOutcome expected;
  } cases[] = {
      {"Arc's own sidebar", sidebar, sidebarRefusal},
      {"through ..", home / ".." / "Arc" / "StorableSidebar.json", sidebarRefusal},
      {"a dated backup", dated, fileRefusal},
      {"a backup to come", home / "StorableSidebar.2026-12-02-09-30-00-123.json", fileRefusal},
      {"the sidebar the export came from", source, sidebarRefusal},
      {"Arc's name in a folder of no Arc", folder / "other" / "StorableSidebar.json", Written{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveFileWriter({home.string()}).writeAtomically(qPath(c.target), "export", qPath(source)),
              c.expected);
  }
  EXPECT_EQ(contents(sidebar), "arc's own bytes");
  EXPECT_EQ(contents(dated), "arc's backup");
  EXPECT_EQ(contents(source), "the copy read");
  EXPECT_EQ(everythingUnder(home), (std::set<fs::path>{sidebar, dated}));
}

// Root writes into any folder, so this runs as an unprivileged user: CTest runs it again under
// setpriv as "nobody" when the tests run as root.
TEST(SaveFileWriter, FailsInAFolderItMayNotWriteAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere; the unprivileged run checks this";
  TemporaryFolder folder;
  ASSERT_TRUE(folder.exists());
  const fs::path target = folder / "export.json";
  writeFile(target, "old");
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

  EXPECT_EQ(SaveFileWriter().writeAtomically(qPath(target), "new", {}),
            WriteOutcome(QStringLiteral("Permission denied")));
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(everythingUnder(folder.path()), std::set<fs::path>{target});
  ::chmod(folder.path().c_str(), 0755);
}

}  // namespace
}  // namespace tavolin::exporter
