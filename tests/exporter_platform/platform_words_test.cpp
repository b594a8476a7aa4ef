// The window's words for the platform's own parts: macOS keeps its texts exactly; elsewhere only these
// change.

#include <gtest/gtest.h>

#include "exporter/platform/platform_words.h"

namespace tavolin::exporter {
namespace {

TEST(PlatformWords, EachPlatformNamesItsOwnParts) {
  struct Row {
    Platform platform;
    const char* this_computer;
    const char* show_in_file_manager;
  };
  for (const Row& row : {Row{Platform::macOS, "this Mac", "Show in Finder"},
                         Row{Platform::windows, "this computer", "Show in Explorer"},
                         Row{Platform::otherDesktop, "this computer", "Show in folder"}}) {
    const PlatformWords words = platformWords(row.platform);
    EXPECT_EQ(words.thisComputer, QString::fromUtf8(row.this_computer));
    EXPECT_EQ(words.showInFileManager, QString::fromUtf8(row.show_in_file_manager));
  }
#if defined(Q_OS_MACOS)
  EXPECT_EQ(thisPlatform(), Platform::macOS);
#elif defined(Q_OS_WIN)
  EXPECT_EQ(thisPlatform(), Platform::windows);
#else
  EXPECT_EQ(thisPlatform(), Platform::otherDesktop);
#endif
}

}  // namespace
}  // namespace tavolin::exporter
