#pragma once
// Rounded rectangles with continuous ("smoothed") corners: each corner eases out of the straight edge along a
// cubic, turns through a shorter circular arc and eases into the next edge, so curvature has no jump where
// edge and corner meet, unlike QPainterPath::addRoundedRect's quarter circles. Every rounded corner of the
// design system is drawn with this path.

#include <QPainterPath>
#include <QRectF>

namespace tavolin::design {

// How far the smoothing reaches: each corner starts (1 + smoothing) × radius along its edges. 0 is a circular
// corner.
inline constexpr qreal cornerSmoothing = 0.6;

// A closed clockwise path around `rect` with corners of `radius`. Radius 0 (or less) is a plain rectangle.
// When the rectangle is too small for the smoothed corners, the smoothing is reduced first, then the radius,
// so the corners never overlap (a 28-pixel-high rectangle with radius 10 keeps its radius, with less
// smoothing).
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius, qreal smoothing = cornerSmoothing);

// The band between `rect`'s continuous outline and the same outline moved `width` inward (corner radius
// reduced by `width`): a stroke lying entirely inside the shape, with edges on whole pixels when `rect` has
// them.
QPainterPath insideBand(const QRectF& rect, qreal radius, qreal width);

}  // namespace tavolin::design
