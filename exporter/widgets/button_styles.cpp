#include "exporter/widgets/button_styles.h"

#include "design_system/continuous_corners.h"
#include "design_system/focus_ring.h"
#include "design_system/tokens.h"
#include "design_system/typography.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavolin::exporter {
namespace {

using tavolin::design::AppearanceMonitor;
using tavolin::design::FocusRing;
using tavolin::design::Shape;
using tavolin::design::TextStyle;
using tavolin::design::Tokens;

constexpr qreal pressedOpacity = 0.8;
constexpr qreal buttonRadius = 10;
constexpr qreal linkRingRadius = 6;

int textWidth(const QString& text, const QFont& font) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// Both controls are drawn by themselves: no style focus rectangle, no macOS focus halo, keyboard focus by Tab
// only (a click acts without taking focus, so none is left behind unseen), and a fixed size from the label.
void setUpControl(QAbstractButton& control) {
  control.setFocusPolicy(Qt::TabFocus);
  control.setAttribute(Qt::WA_MacShowFocusRect, false);
  control.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void repaintOnAppearanceChange(QAbstractButton& control) {
  QObject::connect(&AppearanceMonitor::instance(), &AppearanceMonitor::changed, &control,
                   qOverload<>(&QWidget::update));
}

// The label's size follows the application's font (the system family is the application's).
void handleFontChange(QWidget& control, QEvent* event) {
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) {
    control.updateGeometry();
    control.update();
  }
}

// Return and Enter act on the focused control as Space does; true when the key was one of them.
bool clickedByKey(QAbstractButton& control, QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
    return false;
  if (!event->isAutoRepeat()) control.click();
  return true;
}

}  // namespace

TavolinButton::TavolinButton(const QString& title, Kind kind, Shape shape, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), shape_(shape) {
  setText(title);
  setUpControl(*this);
  ring_ = new FocusRing(this, ringRadius());
  repaintOnAppearanceChange(*this);
}

qreal TavolinButton::cornerRadius() const {
  return shape_ == Shape::flat ? 0 : buttonRadius;
}

QSize TavolinButton::sizeHint() const {
  return {textWidth(text(), TextStyle::bodyMedium.font()) + 2 * sidePadding, buttonHeight};
}

void TavolinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!isDown()) {
    paintButton(painter);
    return;
  }
  // Dimmed as one picture: painting each part at 0.8 would let the fill show through the outline and the
  // label.
  QImage layer(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(devicePixelRatio());
  layer.fill(Qt::transparent);
  QPainter layerPainter(&layer);
  paintButton(layerPainter);
  layerPainter.end();
  painter.setOpacity(pressedOpacity);
  painter.drawImage(QPoint(0, 0), layer);
}

void TavolinButton::paintButton(QPainter& painter) const {
  const bool primary = kind_ == Kind::primary;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(tavolin::design::continuousRoundedRect(rect(), cornerRadius()),
                   (primary ? Tokens::Color::ink : Tokens::Color::raised).color());
  if (!primary)
    painter.fillPath(tavolin::design::insideBand(rect(), cornerRadius(), 1), Tokens::Color::border.color());

  const QFont font = TextStyle::bodyMedium.font();
  const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(text());
  painter.setFont(font);
  painter.setPen((primary ? Tokens::Color::onInk : Tokens::Color::ink).color());
  painter.drawText(QPointF((width() - labelWidth) / 2, tavolin::design::centredBaseline(font, height())),
                   text());
}

bool TavolinButton::hitButton(const QPoint& position) const {
  // Pixel centres, so that a click on the outermost pixel of a flat button's edge still counts.
  return tavolin::design::continuousRoundedRect(rect(), cornerRadius())
      .contains(QPointF(position) + QPointF(0.5, 0.5));
}

void TavolinButton::keyPressEvent(QKeyEvent* event) {
  if (!clickedByKey(*this, event)) QAbstractButton::keyPressEvent(event);
}

void TavolinButton::changeEvent(QEvent* event) {
  handleFontChange(*this, event);
  QAbstractButton::changeEvent(event);
}

LinkButton::LinkButton(const QString& title, Shape shape, QWidget* parent)
    : QAbstractButton(parent), shape_(shape) {
  setText(title);
  setUpControl(*this);
  setCursor(Qt::PointingHandCursor);
  ring_ = new FocusRing(this, ringRadius());
  fitRingToGlyphs();
  repaintOnAppearanceChange(*this);
}

void LinkButton::fitRingToGlyphs() {
  // The text's box is its advance, and glyphs such as a J or a final t reach past it: the ring keeps its
  // distance from the ink, not from the box, and a text's edge is ragged, so the ring stands the band's
  // clearance further off than from a solid edge.
  const QFont font = TextStyle::body.font();
  const QRectF ink = QFontMetricsF(font).tightBoundingRect(text());
  const QSize box = sizeHint();
  const qreal baseline = tavolin::design::centredBaseline(font, box.height());
  const qreal horizontal = std::max({0.0, -ink.left(), ink.right() - box.width()});
  const qreal vertical = std::max({0.0, -(baseline + ink.top()), baseline + ink.bottom() - box.height()});
  constexpr int clearance = FocusRing::gap - FocusRing::width;
  ring_->setOverhang(static_cast<int>(std::ceil(horizontal)) + clearance,
                     static_cast<int>(std::ceil(vertical)) + clearance);
}

qreal LinkButton::ringRadius() const {
  return shape_ == Shape::flat ? 0 : linkRingRadius;
}

QSize LinkButton::sizeHint() const {
  const TextStyle& style = TextStyle::body;
  return {textWidth(text(), style.font()), static_cast<int>(style.lineBox())};
}

QRect LinkButton::textRect() const {
  QRect box(QPoint(0, 0), sizeHint());
  box.moveCenter(rect().center());
  return box;
}

void LinkButton::paintEvent(QPaintEvent*) {
  const QFont font = TextStyle::body.font();
  const QRect box = textRect();
  QPainter painter(this);
  painter.setOpacity(isDown() ? pressedOpacity : 1.0);
  painter.setFont(font);
  painter.setPen(Tokens::Color::link.color());
  painter.drawText(QPointF(box.left(), box.top() + tavolin::design::centredBaseline(font, box.height())),
                   text());
}

bool LinkButton::hitButton(const QPoint& position) const {
  return textRect().contains(position);
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
  if (!clickedByKey(*this, event)) QAbstractButton::keyPressEvent(event);
}

void LinkButton::changeEvent(QEvent* event) {
  handleFontChange(*this, event);
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange)
    fitRingToGlyphs();
  QAbstractButton::changeEvent(event);
}

}  // namespace tavolin::exporter
