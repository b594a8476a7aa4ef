#pragma once
// The exporter's two clickable controls, drawn entirely by themselves from the design tokens: a filled push
// button (primary or secondary) and a text link. Both take the corner shape, draw their own keyboard focus
// ring outside their bounds (never Qt's; the ring follows the focus by itself), dim to 0.8 opacity while
// pressed (the ring excluded), and repaint when the AppearanceMonitor reports a new appearance. Focus comes
// by Tab only, never by a click; Space, Return and Enter act on the focused control.

#include "design_system/shape.h"

#include <QAbstractButton>
#include <QString>

class QPainter;

namespace tavolin::design {
class FocusRing;
}

namespace tavolin::exporter {

class TavolinButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Kind { primary, secondary };

  TavolinButton(const QString& title, Kind kind, tavolin::design::Shape shape, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  tavolin::design::Shape shape() const { return shape_; }
  // 10 when rounded, 0 when flat.
  qreal cornerRadius() const;

  // The focus ring's radius argument: the same as the corners (the ring itself is 4 larger, 14 or 0).
  qreal ringRadius() const { return cornerRadius(); }

  static constexpr int buttonHeight = 28;
  static constexpr int sidePadding = 12;

  QSize sizeHint() const override;  // label width + 2 × 12, and 28 high
  QSize minimumSizeHint() const override { return sizeHint(); }

  tavolin::design::FocusRing* focusRing() const { return ring_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;  // the whole rounded outline
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void paintButton(QPainter& painter) const;

  Kind kind_;
  tavolin::design::Shape shape_;
  tavolin::design::FocusRing* ring_;  // owned through Qt's parent chain
};

class LinkButton : public QAbstractButton {
  Q_OBJECT

 public:
  LinkButton(const QString& title, tavolin::design::Shape shape, QWidget* parent = nullptr);

  tavolin::design::Shape shape() const { return shape_; }
  // The focus ring's radius argument: 6 when rounded, 0 when flat.
  qreal ringRadius() const;

  QSize sizeHint() const override;  // exactly the text: its advance, and one `body` line box (18) high
  QSize minimumSizeHint() const override { return sizeHint(); }

  tavolin::design::FocusRing* focusRing() const { return ring_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;  // the text's box only, wherever a layout puts it
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QRect textRect() const;
  void fitRingToGlyphs();

  tavolin::design::Shape shape_;
  tavolin::design::FocusRing* ring_;  // owned through Qt's parent chain
};

}  // namespace tavolin::exporter
