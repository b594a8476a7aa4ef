// The focus ring around a plain focusable host: where it is drawn, when it shows, and that it changes nothing
// around it.

#include "design_system/focus_ring.h"
#include "tests/design_system/pixels.h"
#include "tests/design_system/swatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTest>

namespace tavolin::design {
namespace {

using test_support::AppearanceScope;
using test_support::grabImage;
using test_support::nameOf;
using test_support::pixelIs;
using test_support::Swatch;

// A window on the ground colour holding two focusable hosts, the first with a ring; the hosts are made
// without a parent and put into a layout afterwards, as views do.
struct Scene {
  explicit Scene(qreal hostRadius) : window(Tokens::Color::ground) {
    host = new Swatch(Tokens::Color::ink);
    host->setFocusPolicy(Qt::StrongFocus);
    host->setFixedSize(80, 28);
    ring = new FocusRing(host, hostRadius);
    other = new Swatch(Tokens::Color::raised);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setFixedSize(40, 28);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addWidget(host);
    layout->addWidget(other);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activation focuses the first focusable widget, the host; start elsewhere so each test brings focus to
    // it.
    other->setFocus(Qt::OtherFocusReason);
  }

  Swatch window;
  QPointer<Swatch> host;
  QPointer<FocusRing> ring;
  QPointer<Swatch> other;
};

// The sides of a ring around a 28-pixel-high host are curved all along, so antialiasing may touch the pixels
// next to the band by a unit or two.
constexpr int edgeTolerance = 3;

// The band 4 to 2 pixels outside the host, checked at the middle of each side, and the gap inside it.
void expectRingAround(const QImage& image, const QRect& host, const QColor& ring, const QColor& ground) {
  const int midX = host.center().x();
  const int midY = host.center().y();
  for (const int outward : {4, 3}) {
    SCOPED_TRACE("band, " + std::to_string(outward) + " px out");
    EXPECT_TRUE(pixelIs(image, host.left() - outward, midY, ring, edgeTolerance));
    EXPECT_TRUE(pixelIs(image, host.right() + outward, midY, ring, edgeTolerance));
    EXPECT_TRUE(pixelIs(image, midX, host.top() - outward, ring, edgeTolerance));
    EXPECT_TRUE(pixelIs(image, midX, host.bottom() + outward, ring, edgeTolerance));
  }
  for (const int outward : {5, 2, 1}) {
    SCOPED_TRACE("no band, " + std::to_string(outward) + " px out");
    EXPECT_TRUE(pixelIs(image, host.left() - outward, midY, ground, edgeTolerance));
    EXPECT_TRUE(pixelIs(image, midX, host.bottom() + outward, ground, edgeTolerance));
  }
}

void expectNoRingAround(const QImage& image, const QRect& host, const QColor& ground) {
  for (const int outward : {4, 3}) {
    EXPECT_TRUE(pixelIs(image, host.left() - outward, host.center().y(), ground, edgeTolerance));
    EXPECT_TRUE(pixelIs(image, host.center().x(), host.top() - outward, ground, edgeTolerance));
  }
}

TEST(FocusRing, ShowsFourPixelsOutsideOnKeyboardFocusOnly) {
  struct Case {
    const char* row;
    Qt::FocusReason reason;
    bool ring;
  };
  const Case cases[] = {
      {"Tab", Qt::TabFocusReason, true},
      {"Backtab", Qt::BacktabFocusReason, true},
      {"shortcut", Qt::ShortcutFocusReason, true},
      {"mouse", Qt::MouseFocusReason, false},
      {"from code", Qt::OtherFocusReason, false},
      {"window activation, focus not from the keyboard before", Qt::ActiveWindowFocusReason, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Scene scene(10);
    const QColor ground = Tokens::Color::ground.color(Appearance::light);
    const QRect before = scene.host->geometry();
    const QSize windowBefore = scene.window.size();

    scene.host->setFocus(c.reason);
    ASSERT_TRUE(scene.host->hasFocus());
    EXPECT_EQ(scene.ring->isOn(), c.ring);
    EXPECT_EQ(scene.ring->isVisible(), c.ring);
    const QImage image = grabImage(scene.window);
    if (c.ring)
      expectRingAround(image, before, Tokens::Color::focus.color(Appearance::light), ground);
    else
      expectNoRingAround(image, before, ground);

    // Nothing moved or grew to make room for the ring.
    EXPECT_EQ(scene.host->geometry(), before);
    EXPECT_EQ(scene.window.size(), windowBefore);
    EXPECT_EQ(scene.ring->geometry(), before.adjusted(-4, -4, 4, 4));
  }
}

TEST(FocusRing, TabAndAClickDriveIt) {
  Scene scene(10);
  QTest::keyClick(&scene.window, Qt::Key_Tab);  // from `other` round to the host
  ASSERT_TRUE(scene.host->hasFocus());
  EXPECT_TRUE(scene.ring->isVisible());

  QTest::keyClick(&scene.window, Qt::Key_Tab);  // on to `other`: the ring goes
  ASSERT_TRUE(scene.other->hasFocus());
  EXPECT_FALSE(scene.ring->isVisible());
  expectNoRingAround(grabImage(scene.window), scene.host->geometry(),
                     Tokens::Color::ground.color(Appearance::light));

  QTest::mouseClick(scene.host, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(scene.host->hasFocus());
  EXPECT_FALSE(scene.ring->isVisible());
}

TEST(FocusRing, ComesBackWithTheWindowOnlyIfTheFocusCameFromTheKeyboard) {
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard focus" : "mouse focus");
    Scene scene(10);
    scene.host->setFocus(keyboard ? Qt::TabFocusReason : Qt::MouseFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(scene.host, &out);
    EXPECT_FALSE(scene.ring->isVisible());
    // The focus went to no other window of this application (this one is still the active one), so it left
    // for another application, whose keys never reach this one: a key seen here before counts for nothing.
    QTest::keyClick(&scene.window, Qt::Key_Escape);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(scene.host, &in);
    EXPECT_EQ(scene.ring->isVisible(), keyboard);
  }
}

// The last input before the focus comes back: a key (Escape closing the bar) or a click.
void closeBy(Swatch& window, bool keyboard) {
  if (keyboard) {
    QTest::keyClick(&window, Qt::Key_Escape);
  } else {
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));  // the margin, where nothing takes focus
  }
}

TEST(FocusRing, ComesBackFromTheMenuBarOnlyIfTheKeyboardClosedIt) {
  struct Row {
    const char* name;
    bool keyboardFocus;
    bool closedByKeyboard;
    bool ring;
  };
  const Row rows[] = {
      {"keyboard focus, bar closed by a click", true, false, false},
      {"keyboard focus, bar closed by a key", true, true, true},
      {"focus from code, bar closed by a click", false, false, false},
      {"focus from code, bar closed by a key", false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene scene(10);
    scene.host->setFocus(row.keyboardFocus ? Qt::TabFocusReason : Qt::OtherFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::MenuBarFocusReason);
    QApplication::sendEvent(scene.host, &out);
    EXPECT_FALSE(scene.ring->isVisible());
    closeBy(scene.window, row.closedByKeyboard);
    QFocusEvent in(QEvent::FocusIn, Qt::MenuBarFocusReason);
    QApplication::sendEvent(scene.host, &in);
    EXPECT_EQ(scene.ring->isVisible(), row.ring);
  }
}

TEST(FocusRing, KeepsWhatTheFirstOfTwoFocusOutsKept) {
  // Opening a menu from the bar: the popup's FocusOut while the host still holds the focus, then the bar's;
  // the second must not make the focus seem to have left for another application.
  for (const bool closedByKeyboard : {true, false}) {
    SCOPED_TRACE(closedByKeyboard ? "closed by a key" : "closed by a click");
    Scene scene(10);
    scene.host->setFocus(Qt::TabFocusReason);
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
      QFocusEvent out(QEvent::FocusOut, reason);
      QApplication::sendEvent(scene.host, &out);
    }
    closeBy(scene.window, closedByKeyboard);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(scene.host, &in);
    EXPECT_EQ(scene.ring->isVisible(), closedByKeyboard);
  }
}

TEST(FocusRing, TabShowsItOnTheWindowsOnlyControl) {
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Backtab");
    Swatch window(Tokens::Color::ground);
    auto* host = new Swatch(Tokens::Color::ink);
    host->setFocusPolicy(Qt::StrongFocus);
    host->setFixedSize(80, 28);
    auto* ring = new FocusRing(host, 10);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    host->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(ring->isVisible());
    QTest::keyClick(QApplication::focusWidget(), key);  // where the platform delivers keys
    ASSERT_TRUE(host->hasFocus()) << "nowhere else to go";
    EXPECT_TRUE(ring->isVisible());
    expectRingAround(grabImage(window), host->geometry(), Tokens::Color::focus.color(Appearance::light),
                     Tokens::Color::ground.color(Appearance::light));
  }
}

TEST(FocusRing, KeyboardFocusGivenByCodeShowsNowOrWhenTheWindowIsBack) {
  {
    SCOPED_TRACE("active window");
    Scene scene(10);
    scene.ring->takeKeyboardFocus();
    EXPECT_TRUE(scene.host->hasFocus());
    EXPECT_TRUE(scene.ring->isVisible());
  }
  {
    SCOPED_TRACE("another window active, as while a dialog closes");
    Scene scene(10);
    Swatch dialog(Tokens::Color::raised);
    dialog.resize(50, 50);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    scene.ring->takeKeyboardFocus();
    EXPECT_FALSE(scene.ring->isVisible());
    dialog.hide();
    QApplication::setActiveWindow(&scene.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window));
    EXPECT_TRUE(scene.host->hasFocus());
    EXPECT_TRUE(scene.ring->isVisible());
  }
}

TEST(FocusRing, CornerIsConcentricOrSquare) {
  struct Case {
    const char* row;
    qreal hostRadius;
    qreal ringRadius;
  };
  const Case cases[] = {{"button", 10, 14}, {"link", 6, 10}, {"flat", 0, 0}, {"negative as flat", -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Scene scene(c.hostRadius);
    EXPECT_EQ(scene.ring->ringRadius(), c.ringRadius);
    scene.host->setFocus(Qt::TabFocusReason);
    const QImage image = grabImage(scene.window);
    const QPoint outerCorner = scene.host->geometry().topLeft() - QPoint(4, 4);
    const QColor expected = c.ringRadius > 0 ? Tokens::Color::ground.color(Appearance::light)
                                             : Tokens::Color::focus.color(Appearance::light);
    EXPECT_TRUE(pixelIs(image, outerCorner.x(), outerCorner.y(), expected));
  }
}

TEST(FocusRing, FollowsItsHostAndLetsClicksThrough) {
  Scene scene(10);
  scene.host->setFocus(Qt::TabFocusReason);
  scene.window.layout()->setContentsMargins(30, 25, 30, 25);
  scene.window.layout()->activate();
  EXPECT_EQ(scene.ring->geometry(), scene.host->geometry().adjusted(-4, -4, 4, 4));
  expectRingAround(grabImage(scene.window), scene.host->geometry(),
                   Tokens::Color::focus.color(Appearance::light),
                   Tokens::Color::ground.color(Appearance::light));

  // The ring's frame covers the host and the space around it, yet clicks there find the widgets beneath.
  ASSERT_TRUE(scene.ring->geometry().contains(scene.host->geometry()));
  EXPECT_EQ(QApplication::widgetAt(scene.host->mapToGlobal(QPoint(1, 1))), scene.host.data());
  EXPECT_EQ(QApplication::widgetAt(scene.host->mapToGlobal(QPoint(40, 14))), scene.host.data());
  EXPECT_EQ(QApplication::widgetAt(scene.host->mapToGlobal(QPoint(-3, 14))), &scene.window);
}

TEST(FocusRing, TakesTheFocusColourOfTheAppearance) {
  AppearanceScope scope(Appearance::light);
  Scene scene(10);
  scene.host->setFocus(Qt::TabFocusReason);
  for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
    SCOPED_TRACE(nameOf(appearance));
    scope.switchTo(appearance);
    expectRingAround(grabImage(scene.window), scene.host->geometry(), Tokens::Color::focus.color(appearance),
                     Tokens::Color::ground.color(appearance));
  }
}

TEST(FocusRing, GoesAwayWithItsHost) {
  Scene scene(10);
  scene.host->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(scene.ring->parentWidget(), &scene.window) << "the ring lives in the host's window";
  scene.host->deleteLater();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the host
  ASSERT_TRUE(scene.host.isNull());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the ring, asked to go by the host's end
  EXPECT_TRUE(scene.ring.isNull());
}

}  // namespace
}  // namespace tavolin::design
