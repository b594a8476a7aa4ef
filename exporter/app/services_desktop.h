#pragma once
// The desktop through QDesktopServices alone, on every platform: a file is revealed by opening its folder.
// Without a desktop both do nothing, as the window reports nothing either.

#include "exporter/app/desktop.h"

namespace tavolin::exporter {

class ServicesDesktop final : public Desktop {
 public:
  void revealFile(const QUrl& file) override;
  void openWebPage(const QUrl& page) override;
};

}  // namespace tavolin::exporter
