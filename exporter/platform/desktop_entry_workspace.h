#pragma once
// Installed applications on a freedesktop.org desktop (the Linux desktop build only).

#include "exporter/platform/workspace.h"

namespace tavolin::exporter {

// An application is installed when a desktop entry named "<identifier>.desktop" lies in one of the XDG
// applications folders.
class DesktopEntryWorkspace final : public Workspace {
 public:
  bool isApplicationInstalled(const QString& bundleIdentifier) const override;
};

}  // namespace tavolin::exporter
