// The application palette from the tokens: every role Qt draws its own parts with, in both appearances, and
// a palette that follows the appearance so that Qt's own menu bar is drawn in the window's colours.

#include "design_system/application_palette.h"
#include "design_system/tokens.h"
#include "tests/design_system/pixels.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

namespace tavolin::design {
namespace {

using test_support::nameOf;
using test_support::pixelIs;
using test_support::sameColor;

TEST(ApplicationPalette, EveryRoleComesFromTheTokensOfItsAppearance) {
  struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    ColorToken token;
  };
  const Role roles[] = {
      {QPalette::Active, QPalette::Window, Tokens::Color::ground},
      {QPalette::Inactive, QPalette::Window, Tokens::Color::ground},
      {QPalette::Active, QPalette::WindowText, Tokens::Color::ink},
      {QPalette::Active, QPalette::Base, Tokens::Color::raised},
      {QPalette::Active, QPalette::AlternateBase, Tokens::Color::ground},
      {QPalette::Active, QPalette::Text, Tokens::Color::ink},
      {QPalette::Active, QPalette::Button, Tokens::Color::raised},
      {QPalette::Active, QPalette::ButtonText, Tokens::Color::ink},
      {QPalette::Active, QPalette::Mid, Tokens::Color::border},
      {QPalette::Active, QPalette::Highlight, Tokens::Color::link},
      {QPalette::Active, QPalette::HighlightedText, Tokens::Color::onInk},
      {QPalette::Active, QPalette::Link, Tokens::Color::link},
      {QPalette::Active, QPalette::PlaceholderText, Tokens::Color::inkMuted},
      {QPalette::Active, QPalette::ToolTipBase, Tokens::Color::raised},
      {QPalette::Active, QPalette::ToolTipText, Tokens::Color::ink},
      {QPalette::Disabled, QPalette::WindowText, Tokens::Color::inkMuted},
      {QPalette::Disabled, QPalette::Text, Tokens::Color::inkMuted},
      {QPalette::Disabled, QPalette::ButtonText, Tokens::Color::inkMuted},
  };
  for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
    SCOPED_TRACE(nameOf(appearance));
    const QPalette palette = tokenPalette(appearance);
    for (const Role& role : roles) {
      SCOPED_TRACE(std::to_string(role.group) + "/" + std::to_string(role.role));
      EXPECT_TRUE(sameColor(palette.color(role.group, role.role), role.token.color(appearance)));
    }
    // Read back, the palette names the appearance it was made for, so following it never flips.
    EXPECT_EQ(appearanceOfPalette(palette), appearance);
  }
}

TEST(ApplicationPalette, FollowsTheAppearanceAndColoursTheMenuBar) {
  // No portal answers these tests: the appearance comes from whatever palette the application has.
  QPalette plainDark;
  plainDark.setColor(QPalette::Window, QColor(40, 40, 40));
  plainDark.setColor(QPalette::WindowText, QColor(250, 250, 250));
  QApplication::setPalette(plainDark);
  followAppearanceWithPalette();
  EXPECT_EQ(QApplication::palette(), tokenPalette(Appearance::dark));

  QMenuBar bar;
  bar.addMenu(QStringLiteral("File"));
  bar.resize(200, 30);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  EXPECT_TRUE(pixelIs(bar.grab().toImage(), 150, 15, Tokens::Color::ground.color(Appearance::dark)));

  QPalette plainLight;
  plainLight.setColor(QPalette::Window, QColor(230, 230, 230));
  plainLight.setColor(QPalette::WindowText, QColor(0, 0, 0));
  QApplication::setPalette(plainLight);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::palette(), tokenPalette(Appearance::light));
  EXPECT_TRUE(pixelIs(bar.grab().toImage(), 150, 15, Tokens::Color::ground.color(Appearance::light)));
}

}  // namespace
}  // namespace tavolin::design
