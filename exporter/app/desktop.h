#pragma once
// The desktop's file viewer and web browser.

#include <QUrl>

namespace tavolin::exporter {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows the file selected in the file viewer.
  virtual void revealFile(const QUrl& file) = 0;
  // Opens a web page in the default browser.
  virtual void openWebPage(const QUrl& page) = 0;
};

}  // namespace tavolin::exporter
