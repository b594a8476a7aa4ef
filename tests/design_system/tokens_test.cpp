// Colour tokens: their names and values in both appearances, the byte order of colour values, and which
// appearance the application is in.

#include "design_system/tokens.h"
#include "design_system/appearance.h"
#include "tests/design_system/pixels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tavolin::design {
namespace {

using test_support::AppearanceScope;
using test_support::sameColor;

// One colour token with what it must resolve to. The colours are given as red, green and blue
// only, which makes them opaque, and as sameColor() compares alpha too, a translucent token would
// fail.
struct TokenCase {
  const char* row;
  ColorToken token;
  QString name;
  QColor light;
  QColor dark;
};

// The appearance is passed to each lookup, so these checks do not depend on the palette the
// application has at the time.
TEST(ColorTokens, ResolveToTheirLightAndDarkValues) {
  const TokenCase cases[] = {
      {"ground", Tokens::Color::ground, "tavolin.ground", {244, 246, 247}, {13, 20, 27}},
      {"raised", Tokens::Color::raised, "tavolin.raised", {255, 255, 255}, {22, 32, 42}},
      {"border", Tokens::Color::border, "tavolin.border", {116, 132, 147}, {95, 113, 130}},
      {"ink", Tokens::Color::ink, "tavolin.ink", {16, 23, 30}, {232, 238, 242}},
      {"inkMuted", Tokens::Color::inkMuted, "tavolin.ink-muted", {77, 92, 105}, {154, 171, 185}},
      {"onInk", Tokens::Color::onInk, "tavolin.on-ink", {244, 246, 247}, {13, 20, 27}},
      {"ok", Tokens::Color::ok, "tavolin.ok", {25, 105, 127}, {99, 197, 218}},
      {"link", Tokens::Color::link, "tavolin.link", {31, 90, 134}, {140, 192, 232}},
      {"focus", Tokens::Color::focus, "tavolin.focus", {37, 99, 235}, {88, 166, 255}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.token.name(), c.name);
    EXPECT_TRUE(sameColor(c.token.color(Appearance::light), c.light));
    EXPECT_TRUE(sameColor(c.token.color(Appearance::dark), c.dark));
    // An appearance that is neither light nor dark gets the light value.
    EXPECT_TRUE(sameColor(c.token.color(Appearance::none), c.light));
  }
}

// onInk and ground have the same light and dark values in the table above, so only their names can
// tell them apart. focus and link differ in their values as well.
TEST(ColorTokens, SameValuesUnderDifferentNamesAreDifferentTokens) {
  EXPECT_NE(Tokens::Color::onInk, Tokens::Color::ground);
  EXPECT_NE(Tokens::Color::focus, Tokens::Color::link);
  EXPECT_EQ(Tokens::Color::focus, Tokens::Color::focus);
}

// QColor's own packed form has alpha in the top byte, here it is in the lowest: 0x0D141BFF is red
// 0x0D = 13, green 0x14 = 20, blue 0x1B = 27 and alpha 255. The row 0x01020304 has a different
// value in each byte, so any two swapped channels show up.
TEST(RgbaColor, ReadsRedGreenBlueAlphaFromTheMostSignificantByteDown) {
  struct Case {
    const char* row;
    quint32 rgba;
    QColor expected;
  };
  const Case cases[] = {
      {"opaque", 0x0D141BFF, QColor(13, 20, 27, 255)},
      {"half transparent", 0x11223380, QColor(0x11, 0x22, 0x33, 0x80)},
      {"each byte its own channel", 0x01020304, QColor(1, 2, 3, 4)},
      {"fully transparent black", 0x00000000, QColor(0, 0, 0, 0)},
      {"white", 0xFFFFFFFF, QColor(255, 255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QColor color = rgbaColor(c.rgba);
    EXPECT_TRUE(sameColor(color, c.expected));
    // sameColor() reads channels and would accept an HSV colour of the same look. QColor's
    // equality also compares the colour model, so this holds only for a colour already stored as
    // RGB.
    EXPECT_EQ(color, color.toRgb()) << "an sRGB colour, not another colour model";
  }
}

// The two layers differ in offset, blur and colour, so a mix-up of the appearances cannot pass.
// Appearance::none gets the light layers, as it gets the light value of a colour token.
TEST(ShadowTokens, TakeTheLayersOfTheAppearance) {
  const ShadowLayer lightLayer{0, 4, 12, 0x00000033};
  const ShadowLayer darkLayer{0, 2, 8, 0x000000AA};
  const ShadowToken token{{lightLayer}, {darkLayer}};
  EXPECT_EQ(token.layers(Appearance::light), std::vector<ShadowLayer>{lightLayer});
  EXPECT_EQ(token.layers(Appearance::dark), std::vector<ShadowLayer>{darkLayer});
  EXPECT_EQ(token.layers(Appearance::none), std::vector<ShadowLayer>{lightLayer});
}

// The window is judged against its text and not against a fixed brightness. Grey 128 counts as
// dark under white text, yet as light when the text is the same grey, since equal is not darker.
TEST(PaletteAppearance, IsDarkWhenTheWindowIsDarkerThanItsText) {
  struct Case {
    const char* row;
    QColor window;
    QColor text;
    Appearance expected;
  };
  const Case cases[] = {
      {"light window, black text", QColor(239, 239, 239), QColor(0, 0, 0), Appearance::light},
      {"dark window, light text", QColor(30, 30, 30), QColor(230, 230, 230), Appearance::dark},
      {"mid grey window, white text", QColor(128, 128, 128), QColor(255, 255, 255), Appearance::dark},
      {"coloured dark window", QColor(10, 20, 60), QColor(200, 200, 120), Appearance::dark},
      {"window and text alike", QColor(128, 128, 128), QColor(128, 128, 128), Appearance::light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A local palette that is never set on the application, so the application's own appearance
    // stays as it was.
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.text);
    EXPECT_EQ(appearanceOfPalette(palette), c.expected);
  }
}

TEST(CurrentAppearance, FollowsTheApplicationPaletteAndAnnouncesEachChange) {
  ASSERT_EQ(currentAppearance(), Appearance::light) << "the tests start from Qt's light palette";
  // The spy has to exist before the scope opens, so that it counts both changes: one on entering
  // dark, a second when the scope's destructor restores the light palette.
  QSignalSpy changes(&AppearanceMonitor::instance(), &AppearanceMonitor::changed);
  {
    AppearanceScope scope(Appearance::dark);
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    EXPECT_TRUE(sameColor(Tokens::Color::ground.color(), QColor(13, 20, 27)));
    // Several palette roles changed in one setPalette() call, and that must give a single
    // announcement. No event loop runs in between, so the signal has to arrive before setPalette()
    // returns.
    EXPECT_EQ(changes.count(), 1);
  }
  EXPECT_EQ(currentAppearance(), Appearance::light);
  EXPECT_TRUE(sameColor(Tokens::Color::ground.color(), QColor(244, 246, 247)));
  EXPECT_EQ(changes.count(), 2);
}

}  // namespace
}  // namespace tavolin::design
