#include "exporter/platform/portable_workspace.h"

namespace tavolin_exporter {

bool PortableWorkspace::isApplicationInstalled(const QString&) const {
  return false;
}

}  // namespace tavolin_exporter
