#pragma once
// The desktop on freedesktop.org desktops (the Linux desktop build only): a file is revealed through the file
// manager's ShowItems over D-Bus, asked without waiting; only when that call fails (no file manager, or one
// that refuses) is the file's folder opened instead, once. Pages open through QDesktopServices.

#include <QObject>

#include "exporter/app/desktop.h"
#include "exporter/app/services_desktop.h"

namespace tavolin::exporter {

class FreedesktopDesktop final : public QObject, public Desktop {
  Q_OBJECT

 public:
  explicit FreedesktopDesktop(QObject* parent = nullptr);

  void revealFile(const QUrl& file) override;
  void openWebPage(const QUrl& page) override;

 private:
  ServicesDesktop services_;
};

}  // namespace tavolin::exporter
