#pragma once
// What the desktop knows about installed applications.

#include <QString>

namespace tavolin_exporter {

class Workspace {
 public:
  virtual ~Workspace() = default;
  // Whether an application with this bundle identifier is installed; asked anew on every call.
  virtual bool isApplicationInstalled(const QString& bundleIdentifier) const = 0;
};

// Linux: a desktop entry named "<identifier>.desktop" in one of the XDG applications folders.
class DesktopEntryWorkspace final : public Workspace {
 public:
  bool isApplicationInstalled(const QString& bundleIdentifier) const override;
};

}  // namespace tavolin_exporter
