#pragma once
// The names of the platform's own parts in the window's texts: the one thing those texts change from platform
// to platform. On macOS every text stays exactly as written; elsewhere only these words differ.

#include <QString>

namespace tavolin::exporter {

enum class Platform { macOS, windows, otherDesktop };

struct PlatformWords {
  QString thisComputer;       // "this Mac": "Nothing leaves this Mac.", "Arc isn’t on this Mac."
  QString showInFileManager;  // "Show in Finder"
};

PlatformWords platformWords(Platform platform);

// The platform this program was built for.
Platform thisPlatform();

// Its words.
const PlatformWords& words();

}  // namespace tavolin::exporter
