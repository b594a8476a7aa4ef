// Whether an application is installed, from the desktop entries in the XDG applications folders. Each test
// points XDG_DATA_HOME and XDG_DATA_DIRS at folders of its own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exporter/platform/desktop_entry_workspace.h"
#include "tests/exporter_platform/temporary_folder.h"

namespace tavolin::exporter {
namespace {

using test_support::qPath;
using test_support::TemporaryFolder;
using test_support::writeFile;

const QString arc = QStringLiteral("company.thebrowser.Browser");

// The user's data folder "home" and the system's "system-1" and "system-2", in that order of precedence.
void pointDataFoldersInto(const TemporaryFolder& root) {
  ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  const std::string dirs = (root / "system-1").string() + ":" + (root / "system-2").string();
  ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
}

struct InstalledCase {
  const char* name;
  QString identifier;
  std::vector<std::string> files;    // relative to the root, each created holding a desktop entry
  std::vector<std::string> folders;  // relative to the root
  bool expected;
};

TEST(DesktopEntryWorkspace, FindsTheDesktopEntryInAnyApplicationsFolder) {
  const InstalledCase cases[] = {
      {"no entry anywhere", arc, {}, {"home/applications", "system-1/applications"}, false},
      {"entry in the user's folder", arc, {"home/applications/company.thebrowser.Browser.desktop"}, {}, true},
      {"entry in the first system folder",
       arc,
       {"system-1/applications/company.thebrowser.Browser.desktop"},
       {},
       true},
      {"entry in the last system folder",
       arc,
       {"system-2/applications/company.thebrowser.Browser.desktop"},
       {},
       true},
      {"only other applications' entries",
       arc,
       {"home/applications/company.thebrowser.Browser2.desktop",
        "system-1/applications/company.thebrowser.desktop",
        "system-2/applications/company.thebrowser.Browser"},
       {},
       false},
      {"entry outside an applications folder",
       arc,
       {"home/company.thebrowser.Browser.desktop", "system-1/company.thebrowser.Browser.desktop"},
       {},
       false},
      {"a folder named like the entry",
       arc,
       {},
       {"home/applications/company.thebrowser.Browser.desktop"},
       false},
      {"an identifier reaching out of the folder",
       "../secret",
       {"home/secret.desktop"},
       {"home/applications"},
       false},
      {"no identifier", "", {"home/applications/.desktop"}, {}, false},
  };
  for (const InstalledCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder root;
    ASSERT_TRUE(root.exists());
    for (const std::string& folder : c.folders) std::filesystem::create_directories(root / folder);
    for (const std::string& file : c.files) writeFile(root / file, "[Desktop Entry]\nType=Application\n");
    pointDataFoldersInto(root);
    EXPECT_EQ(DesktopEntryWorkspace().isApplicationInstalled(c.identifier), c.expected);
  }
}

// Arc may be installed or removed while the exporter runs; each question looks again.
TEST(DesktopEntryWorkspace, AnswersFromTheFoldersAsTheyAreNow) {
  TemporaryFolder root;
  ASSERT_TRUE(root.exists());
  pointDataFoldersInto(root);
  const DesktopEntryWorkspace workspace;
  const std::filesystem::path entry = root / "system-2/applications/company.thebrowser.Browser.desktop";

  EXPECT_FALSE(workspace.isApplicationInstalled(arc));
  writeFile(entry, "[Desktop Entry]\n");
  EXPECT_TRUE(workspace.isApplicationInstalled(arc));
  std::filesystem::remove(entry);
  EXPECT_FALSE(workspace.isApplicationInstalled(arc));
}

}  // namespace
}  // namespace tavolin::exporter
