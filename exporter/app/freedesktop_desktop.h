#pragma once
// The desktop on freedesktop.org desktops (the Linux desktop build only): a file is revealed through the file
// manager's ShowItems over D-Bus, or, when no file manager answers, by opening its folder; pages open through
// QDesktopServices.

#include "exporter/app/desktop.h"
#include "exporter/app/services_desktop.h"

namespace tavolin_exporter {

class FreedesktopDesktop final : public Desktop {
 public:
  void revealFile(const QUrl& file) override;
  void openWebPage(const QUrl& page) override;

 private:
  ServicesDesktop services_;
};

}  // namespace tavolin_exporter
