#pragma once
// A plain rectangle in a colour token, the surface tests lay controls on and around. Like every surface of
// the application it resolves its colour when painting and repaints when the appearance monitor reports a
// change, so pixels read from it follow light and dark.

#include "design_system/appearance.h"
#include "design_system/tokens.h"

#include <QPainter>
#include <QWidget>

namespace tavolin::design::test_support {

class Swatch : public QWidget {
 public:
  explicit Swatch(const ColorToken& fill, QWidget* parent = nullptr) : QWidget(parent), fill_(fill) {
    connect(&AppearanceMonitor::instance(), &AppearanceMonitor::changed, this, qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill_.color()); }

 private:
  ColorToken fill_;
};

}  // namespace tavolin::design::test_support
