// Whether Arc is installed where the exporter has no desktop registry to ask: an "Arc.app" bundle naming
// Arc's identifier in an applications folder (macOS), or Arc's package data folder (Windows). Each row builds
// the places under a fresh folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <filesystem>
#include <string>
#include <vector>

#include "exporter/platform/portable_workspace.h"
#include "tests/exporter_platform/temporary_folder.h"

namespace tavolin::exporter {
namespace {

using test_support::qPath;
using test_support::TemporaryFolder;
using test_support::writeFile;

// Builds small folder trees that imitate macOS and Windows installations and asks a
// PortableWorkspace whether an identifier is installed there. A bundle counts by its name, its
// place and the contents of its Info.plist; a package folder counts by its name alone. Property
// lists come from fixture files in the source tree, and every tree lives in a TemporaryFolder that
// must outlast the questions asked about it. The later tests cover unusual files and changes
// between questions.
const QString arc = QStringLiteral("company.thebrowser.Browser");

// The bytes are returned unchanged, including any NULs in the binary form. A fixture that cannot
// be opened is reported with EXPECT_TRUE, since GoogleTest's ASSERT macros cannot be used in a
// function that returns a value.
std::string propertyListBytes(const char* name) {
  QFile file(QStringLiteral(TAVOLIN_SOURCE_DIR "/tests/exporter_platform/property_lists/") +
             QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll().toStdString();
}

// Applications folders "Applications" and "home/Applications"; package folder "Local/Packages".
PortableWorkspace workspaceUnder(const TemporaryFolder& root) {
  // Only paths are handed over; the folders need not exist yet, and one test creates them after
  // the workspace.
  return PortableWorkspace(
      {.applicationFolders = {qPath(root / "Applications"), qPath(root / "home/Applications")},
       .packageFolders = {qPath(root / "Local/Packages")}});
}

struct File {
  std::string path;  // relative to the root
  std::string bytes;
};

struct InstalledRow {
  const char* name;
  std::vector<File> files;
  std::vector<std::string> folders;  // relative to the root
  bool expected;
  // Last and with a default, so that only the rows asking for something other than Arc need to
  // name it.
  QString identifier = arc;
};

TEST(PortableWorkspace, FindsArcWhereMacOsAndWindowsInstallIt) {
  const std::string xml = propertyListBytes("arc.xml.plist");
  const std::string binary = propertyListBytes("arc.binary.plist");
  const std::string other = propertyListBytes("other.xml.plist");
  // A bundle needs the name Arc.app and a readable Contents/Info.plist with the right identifier;
  // each near miss breaks one of these. A package name is matched from its start without regard to
  // case, and the part from the underscore on may be absent, so "Other.TheBrowserCompany.Arc_x"
  // does not match. A package folder speaks only for Arc's identifier, so it gives false when
  // another or none is asked for.
  const InstalledRow rows[] = {
      {"nothing anywhere", {}, {"Applications", "home/Applications", "Local/Packages"}, false},
      {"no folders at all", {}, {}, false},
      {"bundle in /Applications, XML Info.plist",
       {{"Applications/Arc.app/Contents/Info.plist", xml}},
       {},
       true},
      {"bundle in ~/Applications, binary Info.plist",
       {{"home/Applications/Arc.app/Contents/Info.plist", binary}},
       {},
       true},
      {"bundle of another application named Arc.app",
       {{"Applications/Arc.app/Contents/Info.plist", other}},
       {},
       false},
      {"bundle without Info.plist", {}, {"Applications/Arc.app/Contents"}, false},
      {"Info.plist damaged", {{"Applications/Arc.app/Contents/Info.plist", xml.substr(0, 300)}}, {}, false},
      {"Info.plist outside Contents", {{"Applications/Arc.app/Info.plist", xml}}, {}, false},
      {"Info.plist a folder", {}, {"Applications/Arc.app/Contents/Info.plist"}, false},
      {"Arc.app a file", {{"Applications/Arc.app", xml}}, {}, false},
      {"Arc's Info.plist in a bundle of another name",
       {{"Applications/Browser.app/Contents/Info.plist", xml}},
       {},
       false},
      {"package folder", {}, {"Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4"}, true},
      {"package folder in other case", {}, {"Local/Packages/thebrowsercompany.arc_TTT1AP7AAKYB4"}, true},
      {"package folder without suffix", {}, {"Local/Packages/TheBrowserCompany.Arc"}, true},
      {"package name a file", {{"Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4", "x"}}, {}, false},
      {"other packages only",
       {},
       {"Local/Packages/TheBrowserCompany.Dia_ttt1ap7aakyb4", "Local/Packages/Other.TheBrowserCompany.Arc_x",
        "Local/TheBrowserCompany.Arc_ttt1ap7aakyb4"},
       false},
      {"another identifier asked",
       {{"Applications/Arc.app/Contents/Info.plist", other}},
       {"Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4"},
       false,
       QStringLiteral("com.example.Arc")},
      {"no identifier asked", {}, {"Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4"}, false, QString()},
  };
  for (const InstalledRow& row : rows) {
    SCOPED_TRACE(row.name);
    TemporaryFolder root;
    ASSERT_TRUE(root.exists());
    // Folders listed here are made empty. Rows with files list no parent folders, so writeFile has
    // to create those itself.
    for (const std::string& folder : row.folders) std::filesystem::create_directories(root / folder);
    for (const File& file : row.files) writeFile(root / file.path, file.bytes);
    EXPECT_EQ(workspaceUnder(root).isApplicationInstalled(row.identifier), row.expected);
  }
}

// An Info.plist that is a FIFO is not opened (opening it would wait for a writer that never comes), nor is
// one far larger than any Info.plist read.
TEST(PortableWorkspace, ReadsOnlyAnInfoPlistThatIsARegularFileOfSaneSize) {
  TemporaryFolder root;
  ASSERT_TRUE(root.exists());
  const std::filesystem::path contents = root / "Applications/Arc.app/Contents";
  std::filesystem::create_directories(contents);
  // The owner may read and write the FIFO, so a refusal comes from its kind and not from its
  // permissions.
  ASSERT_EQ(::mkfifo((contents / "Info.plist").c_str(), 0600), 0);
  EXPECT_FALSE(workspaceUnder(root).isApplicationInstalled(arc));

  // The FIFO has to go first: opening one for writing waits for a reader, and the next step puts a
  // regular file at this path.
  std::filesystem::remove(contents / "Info.plist");
  std::string padded = propertyListBytes("arc.xml.plist");
  padded.append(4 * 1024 * 1024, ' ');  // well-formed XML still, but beyond the size an Info.plist has
  writeFile(contents / "Info.plist", padded);
  EXPECT_FALSE(workspaceUnder(root).isApplicationInstalled(arc));
  // The same list with just 1024 spaces added is accepted, which shows that the refusal above was
  // due to size and not to trailing blanks.
  writeFile(contents / "Info.plist", propertyListBytes("arc.xml.plist") + std::string(1024, ' '));
  EXPECT_TRUE(workspaceUnder(root).isApplicationInstalled(arc));
}

// Arc may be installed or removed while the exporter runs; each question looks again.
TEST(PortableWorkspace, AnswersFromTheFilesAsTheyAreNow) {
  TemporaryFolder root;
  ASSERT_TRUE(root.exists());
  // One workspace serves the whole test, so an answer remembered from an earlier question would
  // fail a later check.
  const PortableWorkspace workspace = workspaceUnder(root);
  const std::filesystem::path bundle = root / "Applications/Arc.app";
  const std::filesystem::path package = root / "Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4";

  EXPECT_FALSE(workspace.isApplicationInstalled(arc));
  writeFile(bundle / "Contents/Info.plist", propertyListBytes("arc.binary.plist"));
  EXPECT_TRUE(workspace.isApplicationInstalled(arc));
  // The bundle is removed with all it holds before the package folder appears, so the next true
  // answer can come only from the package.
  std::filesystem::remove_all(bundle);
  EXPECT_FALSE(workspace.isApplicationInstalled(arc));
  std::filesystem::create_directories(package);
  EXPECT_TRUE(workspace.isApplicationInstalled(arc));
  // A plain remove is enough for an empty folder. Local/Packages itself stays, so an existing but
  // empty package location must also give false.
  std::filesystem::remove(package);
  EXPECT_FALSE(workspace.isApplicationInstalled(arc));
}

}  // namespace
}  // namespace tavolin::exporter
