// The exporter's styled button and link: colours in both appearances, corners, sizes, where a click counts,
// the keyboard focus ring and the pressed look.

#include "exporter/widgets/button_styles.h"
#include "design_system/focus_ring.h"
#include "design_system/typography.h"
#include "tests/design_system/pixels.h"
#include "tests/design_system/swatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace tavolin::exporter {
namespace {

using tavolin::design::Appearance;
using tavolin::design::ColorToken;
using tavolin::design::Shape;
using tavolin::design::TextStyle;
using tavolin::design::Tokens;
using tavolin::design::test_support::AppearanceScope;
using tavolin::design::test_support::farthestFrom;
using tavolin::design::test_support::grabImage;
using tavolin::design::test_support::nameOf;
using tavolin::design::test_support::pixelIs;
using tavolin::design::test_support::sameColor;
using tavolin::design::test_support::Swatch;

using Kind = TavolinButton::Kind;

const QString label = QStringLiteral("Save to a file…");

int advance(const QString& text, const TextStyle& style) {
  return static_cast<int>(std::ceil(QFontMetricsF(style.font()).horizontalAdvance(text)));
}

// A window on the ground colour with the control (which it takes over) in it at a known place, shown and
// active, and the focus on a small square before the control, so that Tab and clicks bring focus to the
// control itself.
struct Window {
  explicit Window(QWidget* control) : window(Tokens::Color::ground) {
    auto* before = new Swatch(Tokens::Color::raised);
    before->setFocusPolicy(Qt::StrongFocus);
    before->setFixedSize(10, 10);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(20);
    layout->addWidget(before);
    layout->addWidget(control);
    layout->addStretch();
    window.resize(360, 100);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
  }
  Swatch window;
};

TEST(TavolinButton, PaintsItsKindsColoursAndRecoloursWithTheAppearance) {
  struct Case {
    const char* row;
    Kind kind;
    ColorToken fill;
    ColorToken label;
    ColorToken edge;  // the outermost pixel along the straight edges
  };
  const Case cases[] = {
      {"primary", Kind::primary, Tokens::Color::ink, Tokens::Color::onInk, Tokens::Color::ink},
      {"secondary", Kind::secondary, Tokens::Color::raised, Tokens::Color::ink, Tokens::Color::border},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    AppearanceScope scope(Appearance::light);
    TavolinButton button(label, c.kind, Shape::rounded);
    button.resize(button.sizeHint());
    const int w = button.width();
    for (const Appearance appearance : {Appearance::light, Appearance::dark, Appearance::light}) {
      SCOPED_TRACE(nameOf(appearance));
      scope.switchTo(appearance);
      const QImage image = grabImage(button);
      const QColor fill = c.fill.color(appearance);
      EXPECT_TRUE(pixelIs(image, w / 2, 2, fill));  // above the label
      EXPECT_TRUE(pixelIs(image, 6, 14, fill));     // in the side padding
      EXPECT_TRUE(pixelIs(image, w / 2, 0, c.edge.color(appearance)));
      EXPECT_TRUE(pixelIs(image, w / 2, 27, c.edge.color(appearance)));
      EXPECT_TRUE(pixelIs(image, w / 2, 1, fill)) << "the outline is one pixel wide";
      // Where the glyphs cover whole pixels they are the label colour.
      const QColor ink = farthestFrom(image, QRect(12, 5, w - 24, 18), fill);
      EXPECT_TRUE(sameColor(ink, c.label.color(appearance), 6));
    }
  }
}

TEST(TavolinButton, CornersAreRoundedOrSquareByShape) {
  struct Case {
    const char* row;
    Kind kind;
    Shape shape;
    qreal radius;
  };
  const Case cases[] = {
      {"primary, rounded", Kind::primary, Shape::rounded, 10},
      {"secondary, rounded", Kind::secondary, Shape::rounded, 10},
      {"primary, flat", Kind::primary, Shape::flat, 0},
      {"secondary, flat", Kind::secondary, Shape::flat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TavolinButton button(label, c.kind, c.shape);
    EXPECT_EQ(button.cornerRadius(), c.radius);
    EXPECT_EQ(button.focusRing()->ringRadius(), c.radius > 0 ? 14 : 0);
    button.resize(button.sizeHint());
    const QImage image = grabImage(button);
    const QColor edge =
        (c.kind == Kind::primary ? Tokens::Color::ink : Tokens::Color::border).color(Appearance::light);
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(button.width() - 1, 0), QPoint(0, 27), QPoint(button.width() - 1, 27)}) {
      if (c.shape == Shape::flat)
        EXPECT_TRUE(pixelIs(image, corner.x(), corner.y(), edge));
      else
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << ", " << corner.y();
    }
  }
}

TEST(TavolinButton, IsTwentyEightHighAndAsWideAsItsLabelAndPadding) {
  struct Case {
    const char* row;
    QString label;
  };
  const Case cases[] = {
      {"short", QStringLiteral("OK")},
      {"usual", label},
      {"long", QStringLiteral("Choose another folder with an Arc sidebar in it and read it again…")},
      {"empty", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const int expectedWidth = advance(c.label, TextStyle::bodyMedium) + 24;
    for (const Kind kind : {Kind::primary, Kind::secondary}) {
      for (const Shape shape : {Shape::rounded, Shape::flat}) {
        auto* button = new TavolinButton(c.label, kind, shape);
        EXPECT_EQ(button->sizeHint(), QSize(expectedWidth, 28));
        // In a layout that offers more room, it keeps its size.
        Window window(button);
        EXPECT_EQ(button->size(), QSize(expectedWidth, 28));
      }
    }
  }
}

TEST(TavolinButton, AClickAnywhereInsideTheShapeCounts) {
  struct Case {
    const char* row;
    Shape shape;
    QPoint at;  // from the top-left, or from the top-right when negative
    bool clicks;
  };
  const Case cases[] = {
      {"centre", Shape::rounded, {-1000, 14}, true},
      {"left padding", Shape::rounded, {3, 14}, true},
      {"right padding", Shape::rounded, {-4, 14}, true},
      {"left padding, top row", Shape::rounded, {12, 0}, true},
      // (0, 0) would be taken as "the centre" by QTest.
      {"rounded corner", Shape::rounded, {0, 1}, false},
      {"rounded corner, bottom right", Shape::rounded, {-1, 27}, false},
      {"square corner", Shape::flat, {0, 1}, true},
      {"square corner, bottom right", Shape::flat, {-1, 27}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto* button = new TavolinButton(label, Kind::secondary, c.shape);
    Window window(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const int x = c.at.x() == -1000 ? button->width() / 2
                  : c.at.x() < 0    ? button->width() + c.at.x()
                                    : c.at.x();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, c.at.y()));
    EXPECT_EQ(clicked.count(), c.clicks ? 1 : 0);
  }
}

TEST(TavolinButton, KeyboardFocusDrawsTheRingOutsideWithoutMovingAnything) {
  struct Case {
    const char* row;
    Kind kind;
    Shape shape;
  };
  const Case cases[] = {
      {"primary, rounded", Kind::primary, Shape::rounded},
      {"secondary, rounded", Kind::secondary, Shape::rounded},
      {"primary, flat", Kind::primary, Shape::flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto* button = new TavolinButton(label, c.kind, c.shape);
    Window window(button);
    const QRect before = button->geometry();
    const QImage unfocused = grabImage(window.window);

    QTest::keyClick(&window.window, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = grabImage(window.window);
    EXPECT_EQ(button->geometry(), before);
    EXPECT_EQ(focused.size(), unfocused.size());

    const QColor focus = Tokens::Color::focus.color(Appearance::light);
    const QColor ground = Tokens::Color::ground.color(Appearance::light);
    const int midY = before.center().y();
    // Sides of a 36-pixel-high ring are curved all along: their antialiasing may reach a unit or two further.
    EXPECT_TRUE(pixelIs(focused, before.left() - 4, midY, focus, 3));
    EXPECT_TRUE(pixelIs(focused, before.left() - 3, midY, focus, 3));
    EXPECT_TRUE(pixelIs(focused, before.left() - 2, midY, ground, 3));
    EXPECT_TRUE(pixelIs(focused, before.right() + 4, midY, focus, 3));
    EXPECT_TRUE(pixelIs(focused, before.center().x(), before.top() - 4, focus));
    EXPECT_TRUE(pixelIs(focused, before.center().x(), before.bottom() + 3, focus));
    const QColor corner = focused.pixelColor(before.topLeft() - QPoint(4, 4));
    EXPECT_TRUE(sameColor(corner, c.shape == Shape::flat ? focus : ground));
    // The button itself is drawn exactly as before: the ring covers nothing of it (only its bounding box's
    // corners, outside a rounded shape, where the concentric ring passes).
    for (const QRect part : {before.adjusted(10, 0, -10, 0), before.adjusted(0, 10, 0, -10)})
      EXPECT_EQ(focused.copy(part), unfocused.copy(part));
  }
}

// A click acts without taking the focus, so no control is ever left holding focus that shows no ring.
TEST(StyledControls, AClickActsWithoutTakingTheFocus) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "button");
    QAbstractButton* button = link ? static_cast<QAbstractButton*>(new LinkButton(label, Shape::rounded))
                                   : new TavolinButton(label, Kind::primary, Shape::rounded);
    Window window(button);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    const QImage unclicked = grabImage(window.window);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 9));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(grabImage(window.window), unclicked);
  }
}

TEST(StyledControls, ReturnEnterAndSpaceActOnTheFocusedControl) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  };
  const Key keys[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, 1},
      {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
      {"Space", Qt::Key_Space, Qt::NoModifier, 1},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
      {"Shift+Enter", Qt::Key_Enter, Qt::ShiftModifier, 0},
  };
  for (const bool link : {false, true}) {
    for (const Key& key : keys) {
      SCOPED_TRACE(std::string(link ? "link, " : "button, ") + key.name);
      QAbstractButton* button = link ? static_cast<QAbstractButton*>(new LinkButton(label, Shape::rounded))
                                     : new TavolinButton(label, Kind::secondary, Shape::rounded);
      Window window(button);
      QTest::keyClick(&window.window, Qt::Key_Tab);
      ASSERT_TRUE(button->hasFocus());
      QSignalSpy clicked(button, &QAbstractButton::clicked);
      QTest::keyClick(button, key.key, key.modifiers);
      EXPECT_EQ(clicked.count(), key.clicks);
    }
  }
}

TEST(TavolinButton, PressingDimsTheButtonButNotItsRing) {
  for (const Kind kind : {Kind::primary, Kind::secondary}) {
    SCOPED_TRACE(kind == Kind::primary ? "primary" : "secondary");
    auto* button = new TavolinButton(label, kind, Shape::rounded);
    Window window(button);
    QTest::keyClick(&window.window, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());

    const QImage resting = grabImage(*button);
    // Held down by the key, as a pointer would hide the ring.
    QTest::keyPress(button, Qt::Key_Space);
    ASSERT_TRUE(button->isDown());
    const QImage pressed = grabImage(*button);
    // Every pixel of the button, label and outline included, at 0.8 of its resting alpha and in the same
    // colour.
    const QPoint probes[] = {{button->width() / 2, 2}, {button->width() / 2, 0}, {6, 14}};
    for (const QPoint p : probes) {
      const QColor rest = resting.pixelColor(p);
      const QColor down = pressed.pixelColor(p);
      EXPECT_NEAR(down.alpha(), 0.8 * rest.alpha(), 1.0) << p.x() << ", " << p.y();
      EXPECT_TRUE(sameColor(QColor(down.red(), down.green(), down.blue()),
                            QColor(rest.red(), rest.green(), rest.blue()), 2));
    }
    const QColor labelInk =
        farthestFrom(pressed, QRect(12, 5, button->width() - 24, 18), pressed.pixelColor(6, 14));
    EXPECT_NEAR(labelInk.alpha(), 204, 1.0);

    const QImage window_ = grabImage(window.window);
    const QRect g = button->geometry();
    EXPECT_TRUE(
        pixelIs(window_, g.left() - 4, g.center().y(), Tokens::Color::focus.color(Appearance::light)));
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(grabImage(*button), resting);
  }
}

TEST(LinkButton, IsItsTextInTheLinkColour) {
  AppearanceScope scope(Appearance::light);
  const QString text = QStringLiteral("Join the waitlist");
  LinkButton link(text, Shape::rounded);
  EXPECT_EQ(link.sizeHint(), QSize(advance(text, TextStyle::body), 18));
  link.resize(link.sizeHint());
  for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
    SCOPED_TRACE(nameOf(appearance));
    scope.switchTo(appearance);
    const QImage image = grabImage(link);
    const QColor ink = farthestFrom(image, image.rect(), QColor(0, 0, 0, 0));
    EXPECT_TRUE(sameColor(ink, Tokens::Color::link.color(appearance), 6));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "no background behind the text";
  }
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

TEST(LinkButton, OnlyAClickOnItsTextCounts) {
  const QString text = QStringLiteral("Join the waitlist");
  struct Case {
    const char* row;
    QPoint offset;  // from the text box's top-left
    bool clicks;
  };
  const int w = advance(text, TextStyle::body);
  const Case cases[] = {
      {"on the text", {w / 2, 9}, true},
      {"first pixel of the box", {0, 0}, true},
      {"last pixel of the box", {w - 1, 17}, true},
      {"left of the text", {-3, 9}, false},
      {"right of the text", {w + 2, 9}, false},
      {"below the text", {w / 2, 19}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The link is laid out larger than its text, as a stretching layout might; its box stays centred.
    Swatch window(Tokens::Color::ground);
    window.resize(300, 100);
    auto* link = new LinkButton(text, Shape::rounded, &window);
    link->setGeometry(20, 20, w + 40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(link, &QAbstractButton::clicked);
    const QPoint textTopLeft((link->width() - w) / 2, (40 - 18) / 2);
    QTest::mouseClick(link, Qt::LeftButton, {}, textTopLeft + c.offset);
    EXPECT_EQ(clicked.count(), c.clicks ? 1 : 0);
  }
}

TEST(LinkButton, KeyboardFocusRingHasRadiusTenOrNone) {
  for (const Shape shape : {Shape::rounded, Shape::flat}) {
    SCOPED_TRACE(shape == Shape::rounded ? "rounded" : "flat");
    auto* link = new LinkButton(QStringLiteral("Join the waitlist"), shape);
    Window window(link);
    EXPECT_EQ(link->ringRadius(), shape == Shape::rounded ? 6 : 0);
    EXPECT_EQ(link->focusRing()->ringRadius(), shape == Shape::rounded ? 10 : 0);
    QTest::keyClick(&window.window, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    const QImage image = grabImage(window.window);
    const QRect g = link->geometry();
    // At least 4 pixels outside the text's box, further where the glyphs reach past it.
    const QRect ring = link->focusRing()->geometry();
    EXPECT_TRUE(ring.contains(g.marginsAdded(QMargins(4, 4, 4, 4))));
    const QColor focus = Tokens::Color::focus.color(Appearance::light);
    // The sides of the ring around an 18-pixel text are curved all along: antialiasing touches them a little.
    EXPECT_TRUE(pixelIs(image, ring.left(), g.center().y(), focus, 3));
    EXPECT_TRUE(pixelIs(image, g.center().x(), ring.bottom(), focus, 3));
    EXPECT_TRUE(sameColor(image.pixelColor(ring.topLeft()),
                          shape == Shape::flat ? focus : Tokens::Color::ground.color(Appearance::light)));
  }
}

// Every pixel where `a` and `b` differ (by more than antialiasing's rounding).
std::vector<QPoint> differences(const QImage& a, const QImage& b) {
  std::vector<QPoint> points;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!sameColor(a.pixelColor(x, y), b.pixelColor(x, y), 2)) points.emplace_back(x, y);
    }
  }
  return points;
}

TEST(LinkButton, FocusRingClearsTheGlyphsInTheFocusColour) {
  // The design keeps the band gap - width = 2 pixels clear of what it surrounds; here that is the ink, which
  // for a J and a final t reaches past the text's box, in every font the tests install.
  const int clear = tavolin::design::FocusRing::gap - tavolin::design::FocusRing::width;
  const QFont applicationFont = QApplication::font();
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Inter"}) {
    for (const Shape shape : {Shape::rounded, Shape::flat}) {
      SCOPED_TRACE(std::string(family) + (shape == Shape::rounded ? ", rounded" : ", flat"));
      QApplication::setFont(QFont(QString::fromLatin1(family)));
      AppearanceScope scope(Appearance::light);
      auto* link = new LinkButton(QStringLiteral("Join Tavolin’s waitlist"), shape);
      Window window(link);
      const QImage plain = grabImage(window.window);
      QTest::keyClick(&window.window, Qt::Key_Tab);
      ASSERT_TRUE(link->focusRing()->isVisible());
      const QImage ringed = grabImage(window.window);
      const QColor ground = Tokens::Color::ground.color(Appearance::light);
      std::vector<QPoint> glyphs;
      for (int y = 0; y < plain.height(); ++y) {
        for (int x = link->x() - 10; x < link->geometry().right() + 10; ++x) {
          if (!sameColor(plain.pixelColor(x, y), ground, 2)) glyphs.emplace_back(x, y);
        }
      }
      const std::vector<QPoint> ring = differences(plain, ringed);
      ASSERT_GT(glyphs.size(), 50u);
      ASSERT_GT(ring.size(), 100u);
      int nearest = 1000;
      for (const QPoint& r : ring) {
        for (const QPoint& g : glyphs)
          nearest = std::min(nearest, std::max(std::abs(r.x() - g.x()), std::abs(r.y() - g.y())));
      }
      EXPECT_GT(nearest, clear) << "pixels between the ring and the nearest glyph: " << nearest - 1;
      // The band's full pixels have the ring's own colour, which is not the link's.
      const QColor focus = Tokens::Color::focus.color(Appearance::light);
      ASSERT_FALSE(sameColor(focus, Tokens::Color::link.color(Appearance::light), 24));
      const QRect frame = link->focusRing()->geometry();
      EXPECT_TRUE(sameColor(ringed.pixelColor(frame.left(), frame.center().y()), focus, 2));
      EXPECT_TRUE(sameColor(ringed.pixelColor(frame.center().x(), frame.top()), focus, 2));
    }
  }
  QApplication::setFont(applicationFont);
}

TEST(LinkButton, PressingDimsTheText) {
  LinkButton link(QStringLiteral("Join the waitlist"), Shape::rounded);
  link.resize(link.sizeHint());
  const QImage resting = grabImage(link);
  link.setDown(true);
  const QImage pressed = grabImage(link);
  // Pixel by pixel, the glyphs keep their colour at 0.8 of their coverage.
  int inked = 0;
  for (int y = 0; y < resting.height(); ++y) {
    for (int x = 0; x < resting.width(); ++x) {
      const QColor rest = resting.pixelColor(x, y);
      const QColor down = pressed.pixelColor(x, y);
      ASSERT_NEAR(down.alpha(), 0.8 * rest.alpha(), 2.0) << x << ", " << y;  // coverage is rounded twice
      if (rest.alpha() < 128) continue;
      ++inked;
      EXPECT_TRUE(sameColor(QColor(down.red(), down.green(), down.blue()),
                            Tokens::Color::link.color(Appearance::light), 6));
    }
  }
  EXPECT_GT(inked, 20);
}

}  // namespace
}  // namespace tavolin::exporter
