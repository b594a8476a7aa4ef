// The six operations through the client and the real library: every value arrives as the core made it.

#include "core/client/core_client.h"

#include <gtest/gtest.h>

#include <string>

#include "core/library/bookmarks_from_export.h"
#include "core/library/read_arc_folder.h"

namespace {

using tavolin::client::ArcSidebarError;

TEST(CoreClient, ConstantOperations) {
  EXPECT_EQ(tavolin::client::coreVersion(), "0.1.0");
  EXPECT_EQ(tavolin::client::arcFolderInHome(), "Library/Application Support/Arc");
  EXPECT_EQ(tavolin::client::sidebarFileExtension(), "json");
}

TEST(CoreClient, ResolveAddressCrossesBothCases) {
  EXPECT_EQ(tavolin::client::resolveAddress("  bücher.example  "),
            tavolin::client::ResolvedAddress(tavolin::client::resolved_address::Load{"https://bücher.example"}));
  // The second case carries no data, so only the choice of case crosses.
  EXPECT_EQ(tavolin::client::resolveAddress("intranet"),
            tavolin::client::ResolvedAddress(tavolin::client::resolved_address::NotAnAddress{}));
}

TEST(CoreClient, SelectTabsToRestCrossesLists) {
  EXPECT_EQ(tavolin::client::selectTabsToRest({}, 0), std::vector<std::uint64_t>{});
  // The three tabs hold 300 against a limit of 150. Tab 11, used longest ago, goes first and
  // leaves 200; tabs 10 and 12 tie on last use 5, and 10 goes next, leaving 100, so 12 stays. The
  // ids come back in the order chosen, not sorted.
  const std::vector<tavolin::client::TabMemory> tabs = {{10, 100, 5}, {11, 100, 1}, {12, 100, 5}};
  EXPECT_EQ(tavolin::client::selectTabsToRest(tabs, 150), (std::vector<std::uint64_t>{11, 10}));
  // The largest 64-bit value in each field would show any narrowing or sign change on the way.
  EXPECT_EQ(tavolin::client::selectTabsToRest({{UINT64_MAX, UINT64_MAX, UINT64_MAX}}, 0),
            std::vector<std::uint64_t>{UINT64_MAX});
}

TEST(CoreClient, ReadArcFolderGivesTheCoresExportUnchanged) {
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    SCOPED_TRACE(name);
    const std::string folder = std::string(TAVOLIN_FIXTURES) + "/" + name;
    // The same folder is read twice, once straight from the core and once through the client, so
    // the expected values need no upkeep when a fixture changes. The ASSERT has to come before
    // value() is used, and d refers into direct.
    auto direct = tavolin::library::read_arc_folder(folder);
    ASSERT_TRUE(direct.ok());
    const auto& d = direct.value();
    const auto crossed = tavolin::client::readArcFolder(folder);
    // The fields are given by position. Five of them are counts of one type, so a swap in the
    // encoding would compile and show up only in this comparison.
    EXPECT_EQ(crossed, (tavolin::client::ArcSidebarExport{d.spaces, d.pinnedTabs, d.folders, d.favorites,
                                                         d.skipped, d.file}));
  }
}

TEST(CoreClient, ReadArcFolderThrowsTheDeclaredErrors) {
  struct Row {
    const char* name;
    std::string folder;
    ArcSidebarError expected;
  };
  const std::string fixtures = TAVOLIN_FIXTURES;
  // The last row needs its length of 7 to carry the NUL and the "/x" behind it. Its text crosses
  // intact and is refused with a reason, while the other three rows give the case without one.
  const Row rows[] = {
      {"missing folder", fixtures + "/no-such-folder", ArcSidebarError::noArcData()},
      {"file as folder", fixtures + "/arc-home-profiles/StorableSidebar.json", ArcSidebarError::noArcData()},
      {"folder holding the sidebar name", fixtures, ArcSidebarError::noArcData()},
      {"NUL inside the text", std::string("/tmp\0/x", 7),
       ArcSidebarError::notReadable("invalid input parameter")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      tavolin::client::readArcFolder(row.folder);
      // Reached only when nothing was thrown. An exception of another type isn't caught here: it
      // leaves the loop, and GoogleTest fails the whole test.
      ADD_FAILURE() << "read succeeded";
    } catch (const ArcSidebarError& error) {
      EXPECT_EQ(error, row.expected);
      EXPECT_EQ(error.description(), row.expected.description());
    }
  }
}

// The bookmarks file crosses the boundary byte for byte, and a file that is not an export comes back as the
// declared error with the core's own text.
TEST(CoreClient, BookmarksFromExportCrossesBothOutcomes) {
  const std::string folder = std::string(TAVOLIN_FIXTURES) + "/arc-multi-profile";
  const auto exported = tavolin::library::read_arc_folder(folder);
  ASSERT_TRUE(exported.ok());
  // The core converts the same bytes directly, and its result is what the client has to match.
  const auto direct = tavolin::library::bookmarks_from_export(exported.value().file);
  ASSERT_TRUE(direct.ok());
  EXPECT_EQ(tavolin::client::bookmarksFromExport(exported.value().file), direct.value());

  try {
    tavolin::client::bookmarksFromExport("{\"format\": \"other\"}");
    ADD_FAILURE() << "conversion succeeded";
  } catch (const tavolin::client::ExportFileError& error) {
    // std::get throws if the error holds another case, so this checks the case as well as the
    // text. Counting characters from 1, column 12 is the opening quote of "other".
    EXPECT_EQ(std::get<tavolin::client::export_file_error::UnknownForm>(error.value()).detail,
              "not a tavolin-sidebar file: its format isn't \"tavolin-sidebar\" (line 1, column 12)");
  }
}

}  // namespace
