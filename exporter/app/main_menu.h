#pragma once
// The application's menu bar, built in code: the application menu, File and Edit, holding only standard
// items. Each item acts on whatever the platform's standard responder is: the application, the window, or the
// widget with keyboard focus; none calls into the exporter's own code.

#include <QMenuBar>
#include <memory>

namespace tavolin::exporter {

class MainMenu {
 public:
  // A new, independent menu tree. `window` is the window Close and Hide act on.
  static std::unique_ptr<QMenuBar> make(QWidget* window = nullptr);
};

}  // namespace tavolin::exporter
