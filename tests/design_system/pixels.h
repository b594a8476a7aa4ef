#pragma once
// Helpers for checking drawn widgets pixel by pixel: grabs as images, colours compared channel by channel
// with a stated tolerance, and the light and dark application palettes the appearance follows in tests (no
// portal answers here: the tests' bus address leads nowhere).

#include "design_system/appearance.h"
#include "design_system/tokens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace tavolin::design::test_support {

// What the widget and its children paint, over transparency: unlike grab(), no window background is laid
// down first, so a rounded corner shows as transparent.
inline QImage grabImage(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image.convertToFormat(QImage::Format_ARGB32);
}

inline std::string describe(const QColor& c) {
  return "rgba(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " +
         std::to_string(c.blue()) + ", " + std::to_string(c.alpha()) + ")";
}

// Channels (alpha included) each within `tolerance`.
inline ::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected, int tolerance = 0) {
  const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                     std::abs(actual.green() - expected.green()) <= tolerance &&
                     std::abs(actual.blue() - expected.blue()) <= tolerance &&
                     std::abs(actual.alpha() - expected.alpha()) <= tolerance;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << describe(actual) << " where " << describe(expected) << " (±" << tolerance << ") was expected";
}

inline ::testing::AssertionResult pixelIs(const QImage& image, int x, int y, const QColor& expected,
                                          int tolerance = 0) {
  if (!image.valid(x, y))
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the image";
  return sameColor(image.pixelColor(x, y), expected, tolerance) << " at (" << x << ", " << y << ")";
}

// The pixel of `area` farthest from `background`: on text, the colour the glyphs were drawn in where they
// cover a whole pixel.
inline QColor farthestFrom(const QImage& image, const QRect& area, const QColor& background) {
  QColor farthest = background;
  int best = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                           std::abs(c.blue() - background.blue()) + std::abs(c.alpha() - background.alpha());
      if (distance > best) {
        best = distance;
        farthest = c;
      }
    }
  }
  return farthest;
}

inline QPalette darkPalette() {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, QColor(30, 30, 30));
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  palette.setColor(QPalette::Base, QColor(20, 20, 20));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  return palette;
}

// Switches the whole application to the light or dark palette for one scope and back to what it was.
class AppearanceScope {
 public:
  explicit AppearanceScope(Appearance appearance) : previous_(QApplication::palette()) {
    if (appearance == Appearance::dark) QApplication::setPalette(darkPalette());
  }
  ~AppearanceScope() { QApplication::setPalette(previous_); }
  AppearanceScope(const AppearanceScope&) = delete;
  AppearanceScope& operator=(const AppearanceScope&) = delete;

  void switchTo(Appearance appearance) {
    QApplication::setPalette(appearance == Appearance::dark ? darkPalette() : previous_);
  }

 private:
  QPalette previous_;
};

inline const char* nameOf(Appearance appearance) {
  switch (appearance) {
    case Appearance::light:
      return "light";
    case Appearance::dark:
      return "dark";
    case Appearance::none:
      return "none";
  }
  return "?";
}

}  // namespace tavolin::design::test_support
