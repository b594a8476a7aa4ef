// Continuous rounded rectangles: plain rectangles at radius 0, circular corners without smoothing, corners
// that ease out of the edges with it, and corners that fit however little room there is.

#include "design_system/continuous_corners.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>

namespace tavolin::design {
namespace {

// How far the outline lies inside the rectangle's top-left corner along the 45° diagonal, found by halving.
qreal diagonalInset(const QPainterPath& path, const QRectF& rect) {
  qreal outside = 0;
  qreal inside = std::min(rect.width(), rect.height()) / 2;
  for (int i = 0; i < 60; ++i) {
    const qreal middle = (outside + inside) / 2;
    (path.contains(rect.topLeft() + QPointF(middle, middle)) ? inside : outside) = middle;
  }
  return inside * std::sqrt(2.0);
}

// How far below the top edge the outline lies at distance x from the left edge.
qreal depthBelowTop(const QPainterPath& path, const QRectF& rect, qreal x) {
  qreal outside = 0;
  qreal inside = rect.height() / 2;
  for (int i = 0; i < 60; ++i) {
    const qreal middle = (outside + inside) / 2;
    (path.contains(rect.topLeft() + QPointF(x, middle)) ? inside : outside) = middle;
  }
  return inside;
}

TEST(ContinuousRoundedRect, RadiusZeroOrLessIsThePlainRectangle) {
  const QRectF rect(3, 5, 100, 28);
  QPainterPath plain;
  plain.addRect(rect);
  for (const qreal radius : {0.0, -4.0}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    EXPECT_EQ(continuousRoundedRect(rect, radius), plain);
  }
}

TEST(ContinuousRoundedRect, StaysWithinItsRectangleAndTouchesEveryEdge) {
  struct Case {
    const char* row;
    QRectF rect;
    qreal radius;
  };
  const Case cases[] = {
      {"button", {0, 0, 120, 28}, 10},
      {"focus ring", {0, 0, 128, 36}, 14},
      {"square", {0, 0, 28, 28}, 10},
      {"radius larger than the room", {10, 20, 20, 10}, 40},
      {"large panel", {-50, -50, 400, 300}, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QRectF bounds = continuousRoundedRect(c.rect, c.radius).boundingRect();
    EXPECT_NEAR(bounds.left(), c.rect.left(), 1e-6);
    EXPECT_NEAR(bounds.top(), c.rect.top(), 1e-6);
    EXPECT_NEAR(bounds.right(), c.rect.right(), 1e-6);
    EXPECT_NEAR(bounds.bottom(), c.rect.bottom(), 1e-6);
  }
}

TEST(ContinuousRoundedRect, AllFourCornersAreAlike) {
  // Points mirrored across both axes must be inside or outside together: each corner is the same curve.
  const QRectF rect(0, 0, 90, 40);
  const QPainterPath path = continuousRoundedRect(rect, 16);
  for (qreal y = 0.25; y < rect.height() / 2; y += 0.5) {
    for (qreal x = 0.25; x < rect.width() / 2; x += 0.5) {
      const bool topLeft = path.contains(QPointF(x, y));
      ASSERT_EQ(path.contains(QPointF(rect.width() - x, y)), topLeft) << x << ", " << y;
      ASSERT_EQ(path.contains(QPointF(x, rect.height() - y)), topLeft) << x << ", " << y;
      ASSERT_EQ(path.contains(QPointF(rect.width() - x, rect.height() - y)), topLeft) << x << ", " << y;
    }
  }
}

TEST(ContinuousRoundedRect, WithoutSmoothingIsACircularCorner) {
  const QRectF rect(0, 0, 200, 100);
  const qreal radius = 20;
  const QPainterPath path = continuousRoundedRect(rect, radius, 0);
  // A quarter circle lies (√2 − 1) r from the corner along the diagonal and meets the edge exactly at r.
  EXPECT_NEAR(diagonalInset(path, rect), (std::sqrt(2.0) - 1) * radius, 0.01);
  EXPECT_NEAR(depthBelowTop(path, rect, radius), 0, 0.01);
  EXPECT_GT(depthBelowTop(path, rect, radius - 2), 0.05);
}

TEST(ContinuousRoundedRect, SmoothedCornersEaseOutOfTheEdgeFurtherAlong) {
  const QRectF rect(0, 0, 200, 100);
  const qreal radius = 20;
  const QPainterPath smooth = continuousRoundedRect(rect, radius);
  // The smoothed corner begins (1 + 0.6) r = 32 from the corner: flat edge beyond it, curving before it.
  EXPECT_NEAR(depthBelowTop(smooth, rect, 32.5), 0, 1e-6);
  EXPECT_GT(depthBelowTop(smooth, rect, 28), 0);
  // Where a circular corner has already reached the edge, the smoothed one is still below it...
  EXPECT_GT(depthBelowTop(smooth, rect, radius), 0.1);
  // ...while at the very corner it keeps the circle's place, so the corner looks as large as its radius says.
  EXPECT_NEAR(diagonalInset(smooth, rect), diagonalInset(continuousRoundedRect(rect, radius, 0), rect), 0.01);
}

TEST(ContinuousRoundedRect, WithoutRoomTheSmoothingGivesWayBeforeTheRadius) {
  // 28 high with radius 10: a full easing would need 16 of the 14 available, so only the smoothing shrinks
  // and the corners meet in the middle of each short side.
  const QRectF button(0, 0, 120, 28);
  const QPainterPath path = continuousRoundedRect(button, 10);
  EXPECT_TRUE(path.contains(QPointF(0.05, 14)));
  EXPECT_GT(diagonalInset(path, button), (std::sqrt(2.0) - 1) * 10 - 0.01);
  // A radius beyond half the height becomes half the height: a capsule's end.
  const QPainterPath capsule = continuousRoundedRect(button, 50);
  EXPECT_NEAR(diagonalInset(capsule, button), diagonalInset(continuousRoundedRect(button, 14), button), 1e-6);
}

TEST(InsideBand, IsTheWidthJustInsideTheOutline) {
  struct Case {
    const char* row;
    qreal radius;
    qreal width;
  };
  const Case cases[] = {{"rounded outline", 10, 1}, {"square outline", 0, 1}, {"rounded ring", 14, 2}};
  const QRectF rect(0, 0, 120, 36);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QPainterPath band = insideBand(rect, c.radius, c.width);
    // Along the straight part of every edge: inside the band within `width` of the edge, not beyond.
    const qreal in = c.width / 2;
    const qreal beyond = c.width + 0.25;
    EXPECT_TRUE(band.contains(QPointF(60, in)));
    EXPECT_TRUE(band.contains(QPointF(60, rect.height() - in)));
    EXPECT_TRUE(band.contains(QPointF(in, 18)));
    EXPECT_TRUE(band.contains(QPointF(rect.width() - in, 18)));
    EXPECT_FALSE(band.contains(QPointF(60, beyond)));
    EXPECT_FALSE(band.contains(QPointF(beyond, 18)));
    EXPECT_FALSE(band.contains(QPointF(60, 18)));
    // A square band covers its corner pixel; a rounded one leaves it out.
    EXPECT_EQ(band.contains(QPointF(0.25, 0.25)), c.radius == 0);
  }
}

}  // namespace
}  // namespace tavolin::design
