// Where the front ends look for Arc's folder when the user names none: Arc's packages in the local
// application data folder on Windows, the home folder's Library elsewhere.

#include "core/client/arc_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "tests/library/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using tavolin_test::TemporaryFolder;
using tavolin_test::utf8_path;

struct Package {
  std::string name;
  int sidebar_age_minutes;  // negative: the package holds no sidebar file
};

struct Row {
  const char* name;
  std::vector<Package> packages;
  std::string expected_package;
};

TEST(ArcFolder, OnWindowsTheArcPackageWhoseSidebarWasWrittenLastWins) {
  const std::vector<Row> rows = {
      {"no packages at all", {}, "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
      {"the usual package",
       {{"TheBrowserCompany.Arc_ttt1ap7aakyb4", 5}},
       "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
      {"a beta's suffix", {{"TheBrowserCompany.Arc_beta1234", 5}}, "TheBrowserCompany.Arc_beta1234"},
      {"names in another case, as Windows compares them",
       {{"thebrowsercompany.arc_lower", 5}},
       "thebrowsercompany.arc_lower"},
      {"the newer of two sidebars",
       {{"TheBrowserCompany.Arc_old", 60}, {"TheBrowserCompany.Arc_new", 1}},
       "TheBrowserCompany.Arc_new"},
      {"the newer of two sidebars, listed the other way",
       {{"TheBrowserCompany.Arc_a", 1}, {"TheBrowserCompany.Arc_b", 60}},
       "TheBrowserCompany.Arc_a"},
      {"a package with a sidebar over one without",
       {{"TheBrowserCompany.Arc_empty", -1}, {"TheBrowserCompany.Arc_used", 600}},
       "TheBrowserCompany.Arc_used"},
      {"without any sidebar, the first by name",
       {{"TheBrowserCompany.Arc_z", -1}, {"TheBrowserCompany.Arc_y", -1}},
       "TheBrowserCompany.Arc_y"},
      {"other companies' and other apps' packages are not Arc",
       {{"TheBrowserCompany.Other_x", 1}, {"Arc", 1}, {"TheBrowserCompany.Ar", 1}},
       "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
  };
  const auto now = fs::file_time_type::clock::now();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder local;
    local.folder("Packages");
    for (const Package& package : row.packages) {
      const std::string arc = "Packages/" + package.name + "/LocalCache/Local/Arc";
      local.folder(arc);
      if (package.sidebar_age_minutes < 0) continue;
      const std::string sidebar = local.write(arc + "/StorableSidebar.json", "{}");
      fs::last_write_time(utf8_path(sidebar), now - std::chrono::minutes(package.sidebar_age_minutes));
    }
    EXPECT_EQ(tavolin_client::arcFolderInLocalAppData(utf8_path(local.path())),
              utf8_path(local.path()) / "Packages" / row.expected_package / "LocalCache" / "Local" / "Arc");
  }
}

TEST(ArcFolder, AFileNamedLikeArcsPackageIsNoPackage) {
  const TemporaryFolder local;
  local.folder("Packages");
  local.write("Packages/TheBrowserCompany.Arc_file", "");
  EXPECT_EQ(tavolin_client::arcFolderInLocalAppData(utf8_path(local.path())),
            utf8_path(local.path()) / "Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4/LocalCache/Local/Arc");
}

#ifndef _WIN32
TEST(ArcFolder, ElsewhereItIsArcsFolderInTheRealHome) {
  EXPECT_EQ(tavolin_client::usualArcFolder(),
            tavolin_client::realHomeFolder() + "/" + tavolin_client::arcFolderInHome());
}
#endif

}  // namespace
