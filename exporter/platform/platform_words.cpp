/*
 * Maps a platform to its wording, with the platform fixed by the preprocessor at build time, so a
 * running program only ever sees one set through words().
 */
#include "exporter/platform/platform_words.h"

namespace tavolin::exporter {

PlatformWords platformWords(Platform platform) {
  switch (platform) {
    case Platform::macOS:
      return {.thisComputer = QStringLiteral("this Mac"),
              .showInFileManager = QStringLiteral("Show in Finder")};
    case Platform::windows:
      return {.thisComputer = QStringLiteral("this computer"),
              .showInFileManager = QStringLiteral("Show in Explorer")};
    // Leaves the switch for the return below it, which also catches a value outside the
    // enumerators.
    case Platform::otherDesktop:
      break;
  }
  // Linux and the like: the file manager has no one name there.
  return {.thisComputer = QStringLiteral("this computer"),
          .showInFileManager = QStringLiteral("Show in folder")};
}

Platform thisPlatform() {
#if defined(Q_OS_MACOS)
  return Platform::macOS;
#elif defined(Q_OS_WIN)
  return Platform::windows;
#else
  return Platform::otherDesktop;
#endif
}

const PlatformWords& words() {
  // Built once, on the first call, even when threads race; later calls return the same object.
  static const PlatformWords these = platformWords(thisPlatform());
  return these;
}

}  // namespace tavolin::exporter
