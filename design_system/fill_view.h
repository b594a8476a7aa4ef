#pragma once
// A plain rectangle painted with a colour token, optionally with continuous rounded corners, a 1-pixel
// outline lying inside its edge and a shadow token. Colours are resolved when painting and the shadow is
// re-applied on every appearance change, so the view follows light and dark without any code of its users.

#include "design_system/tokens.h"

#include <QWidget>

#include <optional>

class QGraphicsDropShadowEffect;

namespace tavolin_design {

class FillView : public QWidget {
  Q_OBJECT

 public:
  explicit FillView(const ColorToken& fill, QWidget* parent = nullptr);

  ColorToken fill() const { return fill_; }
  void setFill(const ColorToken& fill);
  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);
  // The shadow drawn behind the view: the first layer of the current appearance's list, as a drop shadow
  // offset by (x, y) with blur radius blur / 2; absent or an empty list means no shadow.
  const std::optional<ShadowToken>& shadowToken() const { return shadowToken_; }
  void setShadowToken(std::optional<ShadowToken> token);
  // Absent means no outline.
  const std::optional<ColorToken>& outline() const { return outline_; }
  void setOutline(std::optional<ColorToken> outline);

  // The drop shadow in effect now, if any (owned by the view).
  QGraphicsDropShadowEffect* shadow() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyShadow();

  ColorToken fill_;
  qreal cornerRadius_ = 0;
  std::optional<ShadowToken> shadowToken_;
  std::optional<ColorToken> outline_;
};

}  // namespace tavolin_design
