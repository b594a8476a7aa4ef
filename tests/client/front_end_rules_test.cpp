// The texts and numbers both front ends show, by table.

#include "core/client/front_end_rules.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using tavolin::client::ArcSidebarExport;

TEST(FrontEndRules, TabsShownCountFavoritesAsPinnedTabs) {
  struct Row {
    std::uint32_t pinned, favorites;
    std::uint64_t shown;
  };
  // With 59 pinned tabs and 23 favorites, 82 are shown. In the last row the sum needs 64 bits:
  // added as 32-bit numbers it would wrap to 4294967294.
  for (const Row& row : {Row{0, 0, 0}, Row{59, 23, 82}, Row{0, 3, 3},
                         Row{UINT32_MAX, UINT32_MAX, std::uint64_t{UINT32_MAX} * 2}}) {
    ArcSidebarExport exported;
    exported.pinnedTabs = row.pinned;
    exported.favorites = row.favorites;
    exported.folders = 7;  // folders are not tabs
    EXPECT_EQ(tavolin::client::tabsShown(exported), row.shown) << row.pinned << " + " << row.favorites;
  }
}

TEST(FrontEndRules, SummarySentenceSaysEachCountWithItsNumber) {
  struct Row {
    std::uint64_t spaces, tabs, folders;
    const char* sentence;
  };
  // Each noun follows its own number: only 1 takes the singular, and 0 takes the plural. The third
  // row from the top and the mixed fourth one catch a form shared between nouns, and the last has
  // a tab count beyond 32 bits.
  for (const Row& row : {
           Row{6, 82, 23, "Found 6 Arc Spaces, 82 pinned tabs and 23 folders."},
           Row{1, 1, 1, "Found 1 Arc Space, 1 pinned tab and 1 folder."},
           Row{0, 0, 0, "Found 0 Arc Spaces, 0 pinned tabs and 0 folders."},
           Row{2, 1, 0, "Found 2 Arc Spaces, 1 pinned tab and 0 folders."},
           Row{UINT32_MAX, std::uint64_t{UINT32_MAX} * 2, 11,
               "Found 4294967295 Arc Spaces, 8589934590 pinned tabs and 11 folders."},
       }) {
    EXPECT_EQ(tavolin::client::summarySentence(row.spaces, row.tabs, row.folders), row.sentence);
  }
}

TEST(FrontEndRules, SuggestedFileNameCarriesTheDateAndExtension) {
  struct Row {
    tavolin::client::CalendarDate date;
    const char* extension;
    const char* name;
  };
  // Month and day are padded to two digits and the year to at least four, so 987 becomes 0987
  // while 12025 keeps all five. The extension is passed without its dot.
  for (const Row& row : {
           Row{{2025, 1, 9}, "json", "Arc export 2025-01-09.json"},
           Row{{2026, 12, 31}, "json", "Arc export 2026-12-31.json"},
           Row{{987, 3, 4}, "json", "Arc export 0987-03-04.json"},
           Row{{12025, 10, 10}, "html", "Arc export 12025-10-10.html"},
       }) {
    EXPECT_EQ(tavolin::client::suggestedFileName(row.date, row.extension), row.name);
  }
}

TEST(FrontEndRules, SuggestedBookmarksFileNameCarriesTheDate) {
  // No extension is passed: a bookmarks file is named .html, with the date padded as for an
  // export.
  EXPECT_EQ(tavolin::client::suggestedBookmarksFileName({2026, 12, 13}), "Arc bookmarks 2026-12-13.html");
  EXPECT_EQ(tavolin::client::suggestedBookmarksFileName({987, 3, 4}), "Arc bookmarks 0987-03-04.html");
}

// $HOME may point anywhere (a sandbox's container, sudo's caller); the user's own folder comes from the
// database.
#ifndef _WIN32
TEST(FrontEndRules, RealHomeFolderIsTheUserDatabasesNotHome) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once, because the entry lives in storage that a later lookup in the user database
  // may overwrite.
  const std::string expected = entry->pw_dir;
  const char* previous = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. The optional keeps
  // an unset HOME apart from an empty one.
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("HOME", "/tmp/not-the-users-home", 1);
  // Asked while HOME is wrong, but compared only after it has been put back.
  const std::string found = tavolin::client::realHomeFolder();
  // A HOME that was unset is removed again rather than set to an empty text, so the process's
  // environment ends as it began.
  if (saved) {
    ::setenv("HOME", saved->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(found, expected);
}
#endif

}  // namespace
