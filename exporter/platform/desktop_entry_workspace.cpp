#include "exporter/platform/desktop_entry_workspace.h"

#include <QStandardPaths>

namespace tavolin::exporter {

bool DesktopEntryWorkspace::isApplicationInstalled(const QString& bundleIdentifier) const {
  // A desktop file ID names a file directly in an applications folder; anything with a slash would reach
  // elsewhere.
  if (bundleIdentifier.isEmpty() || bundleIdentifier.contains(u'/')) return false;
  return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                 bundleIdentifier + QStringLiteral(".desktop"))
              .isEmpty();
}

}  // namespace tavolin::exporter
