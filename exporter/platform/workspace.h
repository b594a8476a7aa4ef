#pragma once
// What the desktop knows about installed applications.

#include <QString>

namespace tavolin::exporter {

class Workspace {
 public:
  virtual ~Workspace() = default;
  // Whether an application with this bundle identifier is installed; asked anew on every call.
  virtual bool isApplicationInstalled(const QString& bundleIdentifier) const = 0;
};

}  // namespace tavolin::exporter
