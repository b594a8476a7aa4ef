// What read_arc_folder meets on every platform's file system, Windows included: real folders under names in
// any script, missing folders and files, a folder in the file's place, a file over the size limit, and the
// separators a folder may end in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/library/read_arc_folder.h"
#ifdef _WIN32
#include <windows.h>

#include "core/support/wide_text.h"
#endif
#include "tests/library/one_tab_sidebar.h"
#include "tests/library/outcome_text.h"
#include "tests/library/temporary_folder.h"

namespace {

using tavolin::library::read_arc_folder;
using tavolin_test::file_bytes;
using tavolin_test::one_tab_outcome;
using tavolin_test::one_tab_sidebar;
using tavolin_test::outcome_text;
using tavolin_test::TemporaryFolder;

constexpr std::string_view fixtures = TAVOLIN_FIXTURES;

std::string real_sidebar() {
  return file_bytes(std::string(fixtures) + "/arc-home-profiles/StorableSidebar.json");
}

// Folder names beyond any one code page: the import takes paths as UTF-8 and must open them as written.
TEST(ReadArcFolderFiles, FolderNamedInAnyScriptReadsLikeAnyOther) {
  const TemporaryFolder temporary;
  const auto original = read_arc_folder(std::string(fixtures) + "/arc-home-profiles");
  ASSERT_TRUE(original) << outcome_text(original);
  for (const std::string name : {"Über Arc", "例え 文件夹", "Ελληνικά", "emoji 🏡"}) {
    SCOPED_TRACE(name);
    const std::string folder = temporary.folder(name + "/Arc");
    temporary.write(name + "/Arc/StorableSidebar.json", real_sidebar());
    const auto copied = read_arc_folder(folder);
    ASSERT_TRUE(copied) << outcome_text(copied);
    EXPECT_TRUE(copied.value() == original.value());
  }
}

struct Condition {
  const char* name;
  std::function<std::string(const TemporaryFolder&)> arrange;  // gives the folder to read
  std::string expected;
};

TEST(ReadArcFolderFiles, EachConditionGivesItsOutcome) {
  const std::vector<Condition> conditions = {
      {"missing folder", [](const TemporaryFolder& t) { return t / "missing"; }, "NoArcData"},
      {"missing folder on the way", [](const TemporaryFolder& t) { return t / "missing/Arc"; }, "NoArcData"},
      {"folder without the file", [](const TemporaryFolder& t) { return t.folder("Arc"); }, "NoArcData"},
      {"a file where the folder should be",
       [](const TemporaryFolder& t) { return t.write("Arc", "not a folder"); }, "NoArcData"},
      {"a folder in the file's place",
       [](const TemporaryFolder& t) {
         t.folder("Arc/StorableSidebar.json");
         return t / "Arc";
       },
       "NotReadable: is a directory"},
      {"empty file",
       [](const TemporaryFolder& t) {
         t.write("StorableSidebar.json", "");
         return t.path();
       },
       "UnknownForm: not JSON (line 1, column 0)"},
      {"a file over 64 MiB",
       [](const TemporaryFolder& t) {
         t.sparse("StorableSidebar.json", 67'108'864 + 1);
         return t.path();
       },
       "UnknownForm: over 64 MB"},
      {"one tab",
       [](const TemporaryFolder& t) {
         t.write("StorableSidebar.json", one_tab_sidebar);
         return t.path();
       },
       std::string(one_tab_outcome)},
  };
  for (const Condition& row : conditions) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    EXPECT_EQ(outcome_text(read_arc_folder(row.arrange(temporary))), row.expected);
  }
}

// A folder may end in a separator; Windows users write "\", which the system takes as "/".
TEST(ReadArcFolderFiles, FolderEndingInASeparatorReadsTheSameFile) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json", one_tab_sidebar);
#ifdef _WIN32
  const std::vector<std::string> suffixes = {"/", "//", "\\", "\\\\"};
#else
  const std::vector<std::string> suffixes = {"/", "//"};
#endif
  for (const std::string& suffix : suffixes) {
    SCOPED_TRACE("folder ending in \"" + suffix + "\"");
    EXPECT_EQ(outcome_text(read_arc_folder(temporary.path() + suffix)), one_tab_outcome);
  }
}

#ifdef _WIN32
// Windows spellings: a "\\?\" folder passes to the system unparsed, so only "\" separates its names; a name
// Windows forbids cannot exist, as a missing one; a file another program holds without read sharing (Arc
// writing it) is in use, not forbidden.
TEST(ReadArcFolderFiles, WindowsSpellingsAndASidebarInUse) {
  const TemporaryFolder temporary;
  temporary.folder("Arc");
  const std::string sidebar = temporary.write("Arc/StorableSidebar.json", one_tab_sidebar);
  std::string folder = temporary / "Arc";
  std::replace(folder.begin(), folder.end(), '/', '\\');
  EXPECT_EQ(outcome_text(read_arc_folder("\\\\?\\" + folder)), one_tab_outcome);
  EXPECT_EQ(outcome_text(read_arc_folder("\\\\?\\" + folder + "\\")), one_tab_outcome);
  EXPECT_EQ(outcome_text(read_arc_folder(temporary / "a<b|c")), "NoArcData");
  EXPECT_EQ(outcome_text(read_arc_folder(temporary / "Arc?")), "NoArcData");

  const auto wide = tavolin::wide_from_utf8(sidebar);
  const HANDLE held = ::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(outcome_text(read_arc_folder(temporary / "Arc")), "NotReadable: in use by another program");
  ::CloseHandle(held);
  EXPECT_EQ(outcome_text(read_arc_folder(temporary / "Arc")), one_tab_outcome);
}
#endif

}  // namespace
