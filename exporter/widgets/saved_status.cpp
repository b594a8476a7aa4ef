/*
 * Draws a dot and a word as one row of fixed size. sizeHint() and paintEvent() use the same font,
 * dot and gap, so a change to one must be matched in the other or the word is cut off. Colours are
 * looked up at each paint, so an appearance change needs just a repaint.
 */
#include "exporter/widgets/saved_status.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "design_system/tokens.h"
#include "design_system/typography.h"

namespace tavolin::exporter {

using tavolin::design::TextStyle;
using tavolin::design::Tokens;

SavedStatus::SavedStatus(const QString& word, QWidget* parent) : QWidget(parent), word_(word) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(word_);
  connect(&tavolin::design::AppearanceMonitor::instance(), &tavolin::design::AppearanceMonitor::changed, this,
          qOverload<>(&QWidget::update));
}

QSize SavedStatus::sizeHint() const {
  const TextStyle& style = TextStyle::bodyMedium;
  // Rounded up, as a cut-off fraction would leave the row narrower than its word: an advance of
  // 41.2 gives 42, and a width of 8 + 8 + 42 = 58.
  const auto wordWidth = static_cast<int>(std::ceil(QFontMetricsF(style.font()).horizontalAdvance(word_)));
  return {dotDiameter + gap + wordWidth, static_cast<int>(style.lineBox())};
}

void SavedStatus::paintEvent(QPaintEvent*) {
  const QFont font = TextStyle::bodyMedium.font();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Tokens::Color::ok.color());
  painter.drawEllipse(QRectF(0, (height() - dotDiameter) / 2.0, dotDiameter, dotDiameter));
  painter.setFont(font);
  painter.setPen(Tokens::Color::ink.color());
  painter.drawText(QPointF(dotDiameter + gap, tavolin::design::centredBaseline(font, height())), word_);
}

void SavedStatus::changeEvent(QEvent* event) {
  // Appearance changes arrive through the AppearanceMonitor; only a new font changes the row's size.
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) {
    updateGeometry();
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace tavolin::exporter
