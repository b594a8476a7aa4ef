#pragma once
// The product's mark at the head of the window: the picture in res/mark.svg stretched to exactly 48 × 36
// pixels, whatever the picture's own proportions.

#include <QSize>
#include <QSvgRenderer>
#include <QWidget>

namespace tavolin::exporter {

class TavolinMark : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize frame{48, 36};

  // `spokenName` is what assistive technology reads for the picture.
  explicit TavolinMark(const QString& spokenName, QWidget* parent = nullptr);

  QSize sizeHint() const override { return frame; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer picture_;
};

}  // namespace tavolin::exporter
