#include "design_system/continuous_corners.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavolin::design {
namespace {

// One corner drawn in its own frame: the corner point at the origin, x along the edge that arrives at the
// corner (negative before it), y along the edge that leaves it. The corner runs from (-p, 0) to (0, p): a
// cubic that leaves the edge gently (handles a and a + b along it), an arc of `radius` through `arc` radians,
// symmetric about the corner's diagonal, and the mirror cubic into the next edge. With no smoothing a = b = c
// = d = 0 and the arc is the quarter circle of an ordinary rounded corner.
struct Corner {
  qreal radius;
  qreal p;
  qreal a;
  qreal b;
  qreal c;
  qreal d;
  qreal arcChord;  // the arc's extent along each axis
  qreal arc;       // radians
};

Corner cornerFor(qreal radius, qreal smoothing, qreal room) {
  Corner corner{};
  corner.radius = std::min(radius, room);
  qreal s = std::clamp<qreal>(smoothing, 0, 1);
  // No room for the whole easing: shorten it before touching the radius.
  if ((1 + s) * corner.radius > room) s = std::max<qreal>(0, room / corner.radius - 1);
  corner.p = std::min((1 + s) * corner.radius, room);

  constexpr qreal quarter = std::numbers::pi / 2;
  corner.arc = quarter * (1 - s);
  corner.arcChord = std::sin(corner.arc / 2) * corner.radius * std::numbers::sqrt2;
  const qreal alpha = (quarter - corner.arc) / 2;
  const qreal beta = quarter / 2 * s;
  const qreal arcToCorner = corner.radius * std::tan(alpha / 2);
  corner.c = arcToCorner * std::cos(beta);
  corner.d = corner.c * std::tan(beta);
  corner.b = (corner.p - corner.arcChord - corner.c - corner.d) / 3;
  corner.a = 2 * corner.b;
  return corner;
}

struct Frame {
  QPointF origin;
  QPointF in;   // unit vector along the arriving edge
  QPointF out;  // unit vector along the leaving edge

  QPointF operator()(qreal x, qreal y) const { return origin + x * in + y * out; }
};

void addCorner(QPainterPath& path, const Corner& k, const Frame& at) {
  path.lineTo(at(-k.p, 0));

  const QPointF arcStart(-k.arcChord - k.d, k.d);
  path.cubicTo(at(-k.p + k.a, 0), at(-k.p + k.a + k.b, 0), at(arcStart.x(), arcStart.y()));

  // The arc as one cubic (it never exceeds a quarter turn, where the error is below 0.03 % of the radius).
  const qreal from = -std::numbers::pi / 4 - k.arc / 2;
  const qreal to = -std::numbers::pi / 4 + k.arc / 2;
  const QPointF centre = arcStart - k.radius * QPointF(std::cos(from), std::sin(from));
  const QPointF arcEnd = centre + k.radius * QPointF(std::cos(to), std::sin(to));
  const qreal handle = 4.0 / 3.0 * std::tan(k.arc / 4) * k.radius;
  const QPointF startHandle = arcStart + handle * QPointF(-std::sin(from), std::cos(from));
  const QPointF endHandle = arcEnd - handle * QPointF(-std::sin(to), std::cos(to));
  path.cubicTo(at(startHandle.x(), startHandle.y()), at(endHandle.x(), endHandle.y()),
               at(arcEnd.x(), arcEnd.y()));

  path.cubicTo(at(0, k.d + k.arcChord + k.c), at(0, k.d + k.arcChord + k.b + k.c), at(0, k.p));
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius, qreal smoothing) {
  QPainterPath path;
  const QRectF r = rect.normalized();
  const qreal room = std::min(r.width(), r.height()) / 2;
  if (radius <= 0 || room <= 0) {
    path.addRect(r);
    return path;
  }

  const Corner corner = cornerFor(radius, smoothing, room);
  const std::array<Frame, 4> corners = {{
      {r.topRight(), {1, 0}, {0, 1}},
      {r.bottomRight(), {0, 1}, {-1, 0}},
      {r.bottomLeft(), {-1, 0}, {0, -1}},
      {r.topLeft(), {0, -1}, {1, 0}},
  }};
  path.moveTo(corners[3](0, corner.p));
  for (const Frame& frame : corners) addCorner(path, corner, frame);
  path.closeSubpath();
  return path;
}

QPainterPath insideBand(const QRectF& rect, qreal radius, qreal width) {
  QPainterPath band = continuousRoundedRect(rect, radius);
  const QRectF inner = rect.normalized().adjusted(width, width, -width, -width);
  if (inner.isValid()) band.addPath(continuousRoundedRect(inner, std::max<qreal>(0, radius - width)));
  band.setFillRule(Qt::OddEvenFill);
  return band;
}

}  // namespace tavolin::design
