// Where the front ends look for Arc's folder when the user names none: Arc's packages in the local
// application data folder on Windows, the home folder's Library elsewhere.

#include "core/client/arc_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "tests/library/temporary_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "core/support/wide_text.h"
#endif

namespace {

namespace fs = std::filesystem;
using tavolin_test::TemporaryFolder;
using tavolin_test::utf8_path;

using std::chrono::milliseconds;
using std::chrono::minutes;

// One folder to create under Packages. The age counts back from the last whole second, so a
// smaller age means a newer sidebar.
struct Package {
  std::string name;
  milliseconds sidebar_age;  // negative: the package holds no sidebar file
  // When true, a directory named StorableSidebar.json is made and dated like a file, so only its
  // type can rule it out.
  bool sidebar_is_a_folder = false;
};

// Sets when the file was written, `age` before the last whole second, to the file system's full precision
// (the standard library's setter on Windows keeps whole seconds only), so that ages a fraction of a second
// apart can fall within one second.
void set_written(const std::string& path, milliseconds age) {
#ifdef _WIN32
  const auto wide = tavolin::wide_from_utf8(path);
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, which the row with a
  // folder in the sidebar's place needs. FILE_WRITE_ATTRIBUTES is the access SetFileTime requires.
  const HANDLE file = ::CreateFileW(wide->c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A failed ASSERT leaves only this function; the calling test carries on with its row.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  constexpr std::uint64_t second = 10'000'000;  // in 100 ns
  // Integer division drops the fraction of the second. Without it, ages of 1800 and 1300 ms could
  // fall on either side of a second's boundary.
  const std::uint64_t whole =
      ((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime) / second * second;
  // A millisecond is 10,000 ticks, so an age of 1800 ms takes off 18,000,000. The age must not be
  // negative, since the cast to unsigned would wrap.
  const std::uint64_t ticks = whole - static_cast<std::uint64_t>(age.count()) * 10'000;
  const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  // The null pointers leave the creation and access times as they are.
  EXPECT_NE(::SetFileTime(file, nullptr, nullptr, &written), 0);
  ::CloseHandle(file);
#else
  const auto whole = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
  fs::last_write_time(utf8_path(path), whole - age);
#endif
}

// The expected package is a folder name, and it need not be among the packages created: with none
// that match, the usual name is still the answer.
struct Row {
  const char* name;
  std::vector<Package> packages;
  std::string expected_package;
};

// The local application data folder is passed in, so this lookup is tested on every platform, not
// just Windows.
TEST(ArcFolder, OnWindowsTheArcPackageWhoseSidebarWasWrittenLastWins) {
  const std::vector<Row> rows = {
      {"no packages at all", {}, "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
      {"the usual package",
       {{"TheBrowserCompany.Arc_ttt1ap7aakyb4", minutes(5)}},
       "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
      {"a beta's suffix", {{"TheBrowserCompany.Arc_beta1234", minutes(5)}}, "TheBrowserCompany.Arc_beta1234"},
      {"names in another case, as Windows compares them",
       {{"thebrowsercompany.arc_lower", minutes(5)}},
       "thebrowsercompany.arc_lower"},
      {"the newer of two sidebars",
       {{"TheBrowserCompany.Arc_old", minutes(60)}, {"TheBrowserCompany.Arc_new", minutes(1)}},
       "TheBrowserCompany.Arc_new"},
      {"the newer of two sidebars, listed the other way",
       {{"TheBrowserCompany.Arc_a", minutes(1)}, {"TheBrowserCompany.Arc_b", minutes(60)}},
       "TheBrowserCompany.Arc_a"},
      {"a package with a sidebar over one without",
       {{"TheBrowserCompany.Arc_empty", minutes(-1)}, {"TheBrowserCompany.Arc_used", minutes(600)}},
       "TheBrowserCompany.Arc_used"},
      {"without any sidebar, the first by name",
       {{"TheBrowserCompany.Arc_z", minutes(-1)}, {"TheBrowserCompany.Arc_y", minutes(-1)}},
       "TheBrowserCompany.Arc_y"},
      {"other companies' and other apps' packages are not Arc",
       {{"TheBrowserCompany.Other_x", minutes(1)}, {"Arc", minutes(1)}, {"TheBrowserCompany.Ar", minutes(1)}},
       "TheBrowserCompany.Arc_ttt1ap7aakyb4"},
      {"the newer of two sidebars written within the same second",
       {{"TheBrowserCompany.Arc_a", milliseconds(1800)}, {"TheBrowserCompany.Arc_b", milliseconds(1300)}},
       "TheBrowserCompany.Arc_b"},
      {"a folder in the sidebar file's place is no sidebar",
       {{"TheBrowserCompany.Arc_old", minutes(60)}, {"TheBrowserCompany.Arc_new", minutes(1), true}},
       "TheBrowserCompany.Arc_old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder for each row keeps one row's packages from competing in the next.
    const TemporaryFolder local;
    local.folder("Packages");
    for (const Package& package : row.packages) {
      const std::string arc = "Packages/" + package.name + "/LocalCache/Local/Arc";
      local.folder(arc);
      // The package's Arc folder exists by now, so a negative age leaves a package that lacks only
      // its sidebar. Skipping here also keeps negative ages from set_written.
      if (package.sidebar_age < milliseconds(0)) continue;
      const std::string sidebar = package.sidebar_is_a_folder
                                      ? local.folder(arc + "/StorableSidebar.json")
                                      : local.write(arc + "/StorableSidebar.json", "{}");
      // Dated only after it is written, because writing would set the time to now again.
      set_written(sidebar, package.sidebar_age);
    }
    EXPECT_EQ(tavolin::client::arcFolderInLocalAppData(utf8_path(local.path())),
              utf8_path(local.path()) / "Packages" / row.expected_package / "LocalCache" / "Local" / "Arc");
  }
}

// The name has the right beginning, but the entry is a file, so the answer falls back to the usual
// package name.
TEST(ArcFolder, AFileNamedLikeArcsPackageIsNoPackage) {
  const TemporaryFolder local;
  local.folder("Packages");
  local.write("Packages/TheBrowserCompany.Arc_file", "");
  EXPECT_EQ(tavolin::client::arcFolderInLocalAppData(utf8_path(local.path())),
            utf8_path(local.path()) / "Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4/LocalCache/Local/Arc");
}

#ifndef _WIN32
// The expected path is built from the two functions' own results, so this checks how they are
// joined, not what either returns.
TEST(ArcFolder, ElsewhereItIsArcsFolderInTheRealHome) {
  EXPECT_EQ(tavolin::client::usualArcFolder(),
            tavolin::client::realHomeFolder() + "/" + tavolin::client::arcFolderInHome());
}
#endif

}  // namespace
