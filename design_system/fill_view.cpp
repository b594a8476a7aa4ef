/*
 * Paints the fill and then the outline, and keeps the shadow as a graphics effect on the widget.
 * Fill and outline tokens are resolved at each paint, so a repaint refreshes them. The effect
 * holds resolved values, so applyShadow must run again when the token or the appearance changes.
 */
#include "design_system/fill_view.h"

#include "design_system/continuous_corners.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace tavolin_design {

FillView::FillView(const ColorToken& fill, QWidget* parent) : QWidget(parent), fill_(fill) {
  // With the view as context, the connection ends when the view is destroyed.
  connect(&AppearanceMonitor::instance(), &AppearanceMonitor::changed, this, [this] {
    applyShadow();
    update();
  });
}

void FillView::setFill(const ColorToken& fill) {
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void FillView::setCornerRadius(qreal radius) {
  if (radius == cornerRadius_) return;
  cornerRadius_ = radius;
  update();
}

void FillView::setShadowToken(std::optional<ShadowToken> token) {
  shadowToken_ = std::move(token);
  applyShadow();
}

void FillView::setOutline(std::optional<ColorToken> outline) {
  if (outline == outline_) return;
  outline_ = outline;
  update();
}

QGraphicsDropShadowEffect* FillView::shadow() const {
  return qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
}

void FillView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.fillPath(continuousRoundedRect(rect(), cornerRadius_), fill_.color());
  // Drawn over the fill; with radius 8 the band's inner edge has radius 7.
  if (outline_) painter.fillPath(insideBand(rect(), cornerRadius_, 1), outline_->color());
}

void FillView::applyShadow() {
  const Appearance appearance = currentAppearance();
  // A token may have layers in one appearance only; this check also keeps front() below valid.
  if (!shadowToken_ || shadowToken_->layers(appearance).empty()) {
    setGraphicsEffect(nullptr);  // deletes the previous effect
    return;
  }
  // One drop shadow per widget: only the first layer is drawn.
  const ShadowLayer& layer = shadowToken_->layers(appearance).front();
  QGraphicsDropShadowEffect* effect = shadow();
  if (!effect) {
    effect = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(effect);  // the view owns it from here
  }
  effect->setColor(rgbaColor(layer.rgba));
  effect->setOffset(layer.x, layer.y);
  // A layer blur of 24 gives a blur radius of 12.
  effect->setBlurRadius(layer.blur / 2);
}

}  // namespace tavolin_design
