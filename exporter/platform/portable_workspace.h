#pragma once
// Installed applications where the build has no way to ask the platform (the portable build).

#include "exporter/platform/workspace.h"

namespace tavolin_exporter {

// Knows of no installed application. The window then tells a user without Arc's data that Arc isn't there,
// and offers the same choice of folder it offers when Arc is installed and its data is elsewhere.
class PortableWorkspace final : public Workspace {
 public:
  bool isApplicationInstalled(const QString& bundleIdentifier) const override;
};

}  // namespace tavolin_exporter
