#pragma once
// Installed applications where the platform offers no registry the exporter can ask (the portable build: macOS,
// Windows, and Linux without the desktop pieces): the application's files are looked for where the platform
// installs them.

#include <QStringList>

#include "exporter/platform/workspace.h"

namespace tavolin::exporter {

// Knows the applications the exporter asks about (Arc) and where each platform puts them:
//   macOS: "Arc.app" in an applications folder, whose Contents/Info.plist names the bundle identifier asked
//     for (a bundle of that name from someone else is not Arc);
//   Windows: a package data folder "TheBrowserCompany.Arc<anything>" (Arc's package family name), in any case.
// Any other identifier is not installed. Where the platform has neither (Linux), nothing is installed, and the
// window tells a user without Arc's data that Arc isn't there.
class PortableWorkspace final : public Workspace {
 public:
  struct Places {
    QStringList applicationFolders;  // macOS: /Applications and the user's ~/Applications
    QStringList packageFolders;      // Windows: %LOCALAPPDATA%\Packages
  };

  // The platform's own places.
  PortableWorkspace();
  // Other places, for tests.
  explicit PortableWorkspace(Places places);

  static Places platformPlaces();

  bool isApplicationInstalled(const QString& bundleIdentifier) const override;

 private:
  Places places_;
};

}  // namespace tavolin::exporter
