#include "exporter/widgets/tavolin_mark.h"

#include <QPainter>

namespace tavolin::exporter {

TavolinMark::TavolinMark(const QString& spokenName, QWidget* parent)
    : QWidget(parent), picture_(QStringLiteral(":/mark.svg")) {
  setFixedSize(frame);
  setAccessibleName(spokenName);
}

void TavolinMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The renderer maps the picture's view box onto the frame, so the picture is stretched, not letterboxed.
  picture_.render(&painter, QRectF(QPointF(0, 0), frame));
}

}  // namespace tavolin::exporter
