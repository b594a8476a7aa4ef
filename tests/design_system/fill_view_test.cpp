// The fill view: its fill and outline in both appearances, its corners, and the shadow it takes from a token.

#include "design_system/fill_view.h"
#include "tests/design_system/pixels.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QPointer>

namespace tavolin_design {
namespace {

using test_support::AppearanceScope;
using test_support::grabImage;
using test_support::nameOf;
using test_support::pixelIs;
using test_support::sameColor;

// Grabbing one view in light, dark and light again shows that colours are looked up at each paint:
// a colour kept from construction would fail the dark pass, one kept from the dark pass the last.
TEST(FillView, PaintsItsFillAndOutlineInTheAppearanceAtPaintTime) {
  struct Case {
    const char* row;
    std::optional<ColorToken> outline;
  };
  const Case cases[] = {{"no outline", std::nullopt}, {"border outline", Tokens::Color::border}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    FillView view(Tokens::Color::raised);
    view.setOutline(c.outline);
    view.resize(60, 30);
    AppearanceScope scope(Appearance::light);
    // The same view, never rebuilt, in one appearance after the other.
    for (const Appearance appearance : {Appearance::light, Appearance::dark, Appearance::light}) {
      SCOPED_TRACE(nameOf(appearance));
      scope.switchTo(appearance);
      const QImage image = grabImage(view);
      const QColor fill = Tokens::Color::raised.color(appearance);
      // Without an outline the fill itself must reach the outermost pixels, so the edge probes
      // below still check something in that row.
      const QColor edge = c.outline ? c.outline->color(appearance) : fill;
      EXPECT_TRUE(pixelIs(image, 30, 15, fill));
      // The view is 60 by 30, so its last column is 59 and its last row 29. The corner (0, 0)
      // belongs to the edge because no radius is set.
      for (const QPoint p : {QPoint(0, 15), QPoint(59, 15), QPoint(30, 0), QPoint(30, 29), QPoint(0, 0)})
        EXPECT_TRUE(pixelIs(image, p.x(), p.y(), edge));
      // One pixel wide, inside the edge.
      EXPECT_TRUE(pixelIs(image, 1, 15, fill));
      EXPECT_TRUE(pixelIs(image, 30, 1, fill));
    }
  }
}

// The grab before setCornerRadius() pins the default, a square corner covered by the outline; the
// same view is then grabbed with a radius.
TEST(FillView, RoundsItsCornersOnlyWithARadius) {
  QWidget
      parent;  // a child has nothing behind its corners in its own grab, where a window has its background
  auto* view = new FillView(Tokens::Color::ink, &parent);
  view->resize(60, 40);
  view->setOutline(Tokens::Color::border);
  EXPECT_TRUE(pixelIs(grabImage(*view), 0, 0, Tokens::Color::border.color(Appearance::light)));

  view->setCornerRadius(12);
  const QImage rounded = grabImage(*view);
  EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(rounded.pixelColor(59, 39).alpha(), 0);
  // Halfway along a side, clear of the 12-pixel corners, the outline still runs at the very edge.
  EXPECT_TRUE(pixelIs(rounded, 0, 20, Tokens::Color::border.color(Appearance::light)));
  EXPECT_TRUE(pixelIs(rounded, 30, 20, Tokens::Color::ink.color(Appearance::light)));
}

// A token holds a light list and a dark list of layers. The appearance picks the list and only its
// first layer counts; an empty list gives no effect at all, with no fallback to the other list.
TEST(FillView, ShadowIsTheFirstLayerOfTheAppearanceHalvedInBlur) {
  // The three layers differ in offset, blur and colour, so picking the wrong one fails the checks
  // below.
  const ShadowLayer first{0, 4, 12, 3, 0x10171E40};
  const ShadowLayer second{5, 9, 30, 0, 0xFF000080};
  const ShadowLayer third{-2, -2, 2, 0, 0x00FF00FF};
  struct Case {
    const char* row;
    std::optional<ShadowToken> token;
    Appearance appearance;
    std::optional<ShadowLayer> expected;
  };
  const Case cases[] = {
      {"no token", std::nullopt, Appearance::light, std::nullopt},
      {"no token, dark", std::nullopt, Appearance::dark, std::nullopt},
      {"one layer each", ShadowToken{{first}, {second}}, Appearance::light, first},
      {"one layer each, dark", ShadowToken{{first}, {second}}, Appearance::dark, second},
      {"three layers: the first only", ShadowToken{{first, second, third}, {}}, Appearance::light, first},
      {"empty light list", ShadowToken{{}, {first}}, Appearance::light, std::nullopt},
      {"empty light list, dark", ShadowToken{{}, {first}}, Appearance::dark, first},
      {"empty lists", ShadowToken{}, Appearance::dark, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    AppearanceScope scope(c.appearance);
    FillView view(Tokens::Color::raised);
    view.setShadowToken(c.token);
    QGraphicsDropShadowEffect* shadow = view.shadow();
    // This has to be an ASSERT: the checks after it dereference the shadow whenever one is
    // expected.
    ASSERT_EQ(shadow != nullptr, c.expected.has_value());
    EXPECT_EQ(view.graphicsEffect(), shadow);
    if (!c.expected) continue;
    // y counts downwards in both the token and Qt, so (0, 4) stays (0, 4).
    EXPECT_EQ(shadow->offset(), QPointF(c.expected->x, c.expected->y));
    // A blur of 12 becomes a radius of 6, and 30 becomes 15.
    EXPECT_EQ(shadow->blurRadius(), c.expected->blur / 2);
    EXPECT_TRUE(sameColor(shadow->color(), rgbaColor(c.expected->rgba)));
  }
}

// The token is set once, with a layer for dark only, so the appearance change alone must create
// the effect and later remove it.
TEST(FillView, ShadowFollowsAnAppearanceChangeWhileShown) {
  AppearanceScope scope(Appearance::light);
  FillView window(Tokens::Color::ground);
  window.resize(120, 80);
  auto* card = new FillView(Tokens::Color::raised, &window);
  card->setGeometry(30, 20, 60, 30);
  card->setShadowToken(ShadowToken{{}, {ShadowLayer{0, 6, 4, 0, 0x000000FF}}});
  window.show();

  // The card ends at y = 50 and its shadow, moved down by 6, at about 56, so y = 53 is outside the
  // card but well within the shadow. The grabs are of the window because the shadow falls on the
  // parent.
  const QPoint below(60, 20 + 30 + 3);  // under the card's bottom edge, inside the dark shadow's reach
  EXPECT_EQ(card->shadow(), nullptr);
  EXPECT_TRUE(
      pixelIs(grabImage(window), below.x(), below.y(), Tokens::Color::ground.color(Appearance::light)));

  scope.switchTo(Appearance::dark);
  ASSERT_NE(card->shadow(), nullptr);
  const QColor shaded = grabImage(window).pixelColor(below);
  // Only darker is asked for, as blurring makes the exact colour hard to state. The dark ground is
  // not quite black, which leaves room for a black shadow to show.
  EXPECT_LT(shaded.lightness(), Tokens::Color::ground.color(Appearance::dark).lightness());

  scope.switchTo(Appearance::light);
  EXPECT_EQ(card->shadow(), nullptr);
  EXPECT_TRUE(
      pixelIs(grabImage(window), below.x(), below.y(), Tokens::Color::ground.color(Appearance::light)));
}

TEST(FillView, RemovingTheShadowTokenRemovesTheShadow) {
  FillView view(Tokens::Color::raised);
  // The layer is in the light list and no AppearanceScope is set, so this test needs light to be
  // the current appearance.
  view.setShadowToken(ShadowToken{{ShadowLayer{0, 4, 12, 0, 0x00000040}}, {}});
  // A QPointer turns null when its object is destroyed, so it can be asked about the effect after
  // the removal, where a plain pointer would dangle.
  const QPointer<QGraphicsEffect> effect = view.graphicsEffect();
  // Without this check a shadow that was never made would pass the rest of the test.
  ASSERT_NE(effect, nullptr);
  view.setShadowToken(std::nullopt);
  EXPECT_EQ(view.graphicsEffect(), nullptr);
  EXPECT_TRUE(effect.isNull()) << "the old shadow was kept alive";
}

}  // namespace
}  // namespace tavolin_design
