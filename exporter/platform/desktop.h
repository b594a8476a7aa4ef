#pragma once
// The desktop's file viewer and web browser.

#include <QUrl>

namespace tavolin_exporter {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows the file selected in the file viewer.
  virtual void revealFile(const QUrl& file) = 0;
  // Opens a web page in the default browser.
  virtual void openWebPage(const QUrl& page) = 0;
};

// freedesktop.org: the file manager's ShowItems over D-Bus, else the file's folder; pages through
// QDesktopServices. Without a desktop both do nothing, as the window reports nothing either.
class FreedesktopDesktop final : public Desktop {
 public:
  void revealFile(const QUrl& file) override;
  void openWebPage(const QUrl& page) override;
};

}  // namespace tavolin_exporter
