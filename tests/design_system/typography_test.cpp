// Text styles: the weight mapping, the fonts they give (and their fallbacks), line spacing and line boxes.

#include "design_system/typography.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

namespace tavolin::design {
namespace {

// Sets the application's font for one scope; the system family follows it.
class ApplicationFontScope {
 public:
  // previous_ is initialised before the body runs, so it holds the font from before setFont()
  // replaces it.
  explicit ApplicationFontScope(const QString& family) : previous_(QApplication::font()) {
    QApplication::setFont(QFont(family));
  }
  ~ApplicationFontScope() { QApplication::setFont(previous_); }
  // Not copyable: a copy would restore the font a second time when destroyed, perhaps over one set
  // in the meantime.
  ApplicationFontScope(const ApplicationFontScope&) = delete;
  ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

 private:
  QFont previous_;
};

// A weight goes to the nearest of 400, 500, 600 and 700, with halfway values going up: 449 is
// Normal and 450 Medium, 549 is Medium and 550 DemiBold, 649 is DemiBold and 650 Bold. Values
// beyond either end, such as -5 or 1000, take the weight at that end.
TEST(PlatformWeight, MapsNumericWeightsToFourWeights) {
  struct Case {
    qint64 weight;
    QFont::Weight expected;
  };
  const Case cases[] = {
      {0, QFont::Normal},     {100, QFont::Normal},   {400, QFont::Normal}, {449, QFont::Normal},
      {450, QFont::Medium},   {500, QFont::Medium},   {549, QFont::Medium}, {550, QFont::DemiBold},
      {600, QFont::DemiBold}, {649, QFont::DemiBold}, {650, QFont::Bold},   {700, QFont::Bold},
      {900, QFont::Bold},     {1000, QFont::Bold},    {-5, QFont::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weight " + std::to_string(c.weight));
    EXPECT_EQ(platformWeight(c.weight), c.expected);
  }
}

TEST(TextStyles, TheSystemStylesUseTheApplicationFontAtTheirPixelSizeAndWeight) {
  struct Case {
    const char* row;
    const TextStyle& style;
    int pixelSize;
    QFont::Weight weight;
  };
  const Case cases[] = {
      {"title", TextStyle::title, 15, QFont::DemiBold},
      {"body", TextStyle::body, 13, QFont::Normal},
      {"bodyMedium", TextStyle::bodyMedium, 13, QFont::Medium},
  };
  // Two families in turn, so a style that kept the font from its first use would fail in the
  // second round. Both must be installed where the tests run.
  for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")}) {
    ApplicationFontScope scope(family);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.row) + " with " + family.toStdString());
      const QFont font = c.style.font();
      // QFontInfo tells which family was really matched, whereas QFont::family() only repeats the
      // one asked for.
      EXPECT_EQ(QFontInfo(font).family(), family);
      EXPECT_EQ(font.pixelSize(), c.pixelSize);
      EXPECT_EQ(font.weight(), c.weight);
      EXPECT_EQ(font.letterSpacing(), 0.0);
    }
  }
}

TEST(TextStyles, TrackingIsLetterSpacingInPixelsOfTheSize) {
  struct Case {
    const char* row;
    double size;
    double tracking;
    double spacing;
  };
  const Case cases[] = {
      {"none", 13, 0, 0},
      {"positive", 15, 0.02, 0.3},
      {"negative", 20, -0.01, -0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QFont font = TextStyle{TextStyle::Family::system, c.size, 20, 400, c.tracking}.font();
    // With percentage spacing the same number would mean a share of each character's width instead
    // of pixels.
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(font.letterSpacing(), c.spacing, 1.0 / 64);  // Qt keeps spacing in 1/64 pixel
  }
}

TEST(InstalledFont, IsTheFamilyAskedForOrNothing) {
  struct Case {
    const char* row;
    QString family;
    bool found;
  };
  const Case cases[] = {
      {"an installed family", QStringLiteral("DejaVu Sans Mono"), true},
      {"another installed family", QStringLiteral("Liberation Sans"), true},
      {"a family that is not installed", QStringLiteral("Tavolin Nonexistent Grotesk"), false},
      // Qt would happily match this to DejaVu Sans Mono; a differently spelt family is not the one asked for.
      {"the installed family in other letter case", QStringLiteral("dejavu sans mono"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::optional<QFont> font = installedFont(c.family, 17, QFont::Bold);
    // Has to be an ASSERT: the lines below dereference the font, and for a row that expects none
    // the loop moves on before reaching them.
    ASSERT_EQ(font.has_value(), c.found);
    if (!font) continue;
    EXPECT_EQ(QFontInfo(*font).family(), c.family);
    EXPECT_EQ(font->pixelSize(), 17);
    EXPECT_EQ(font->weight(), QFont::Bold);
  }
}

TEST(TextStyles, NamedFamiliesFallBackWhenNotInstalled) {
  // Neither typeface is shipped or installed on the test machines; the fallbacks keep size and weight.
  for (const QString& family : {QStringLiteral("Instrument Sans"), QStringLiteral("IBM Plex Mono")})
    ASSERT_FALSE(QFontDatabase::hasFamily(family)) << family.toStdString() << " is installed here";

  const QFont sans = TextStyle{TextStyle::Family::sans, 15, 20, 600, 0}.font();
  // Both sides go through QFontInfo because the application font may carry a generic name; the
  // families compared are the ones really used.
  EXPECT_EQ(QFontInfo(sans).family(), QFontInfo(QApplication::font()).family());
  EXPECT_EQ(sans.pixelSize(), 15);
  EXPECT_EQ(sans.weight(), QFont::DemiBold);

  const QFont mono = TextStyle{TextStyle::Family::mono, 12, 16, 700, 0}.font();
  // The platform's fixed-width font is what the mono family falls back to. As above, resolved
  // families are compared, and fixedPitch() checks that the match really has characters of equal
  // width.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  EXPECT_EQ(QFontInfo(mono).family(), QFontInfo(fixed).family());
  EXPECT_TRUE(QFontInfo(mono).fixedPitch());
  EXPECT_EQ(mono.pixelSize(), 12);
  EXPECT_EQ(mono.weight(), QFont::Bold);
}

TEST(TextStyles, LineSpacingMakesUpTheLineHeightAndIsNeverNegative) {
  struct Case {
    const char* row;
    TextStyle style;
  };
  const Case cases[] = {
      {"body", TextStyle::body},
      {"title", TextStyle::title},
      {"line height below the font's", TextStyle{TextStyle::Family::system, 13, 4, 400, 0}},
      {"line height zero", TextStyle{TextStyle::Family::system, 20, 0, 700, 0}},
      {"generous line height", TextStyle{TextStyle::Family::system, 13, 40, 400, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The height the font needs by itself. If it were 15.2, a line height of 18 would leave 2.8 of
    // spacing and a box of 18, while a line height of 4 would give spacing 0 and a box of 16, the
    // natural height rounded up.
    const qreal natural = naturalLineHeight(c.style.font());
    const qreal spacing = c.style.lineSpacing();
    EXPECT_GE(spacing, 0);
    EXPECT_NEAR(spacing, std::max<qreal>(0, c.style.lineHeight - natural), 1e-9);
    // One line's box is the line height, or the font's own when that is taller, in whole pixels.
    EXPECT_EQ(c.style.lineBox(), std::max<qreal>(c.style.lineHeight, std::ceil(natural)));
  }
  // Fixed numbers next to the computed ones above. They hold only while the font's natural height,
  // rounded up, is no more than 18 for body and 20 for title.
  EXPECT_EQ(TextStyle::body.lineBox(), 18);
  EXPECT_EQ(TextStyle::title.lineBox(), 20);
}

// The space left around ascent and descent is split evenly, then the baseline goes to a whole
// pixel. With ascent 12, descent 3 and a box of 18, 1.5 belongs on each side and the baseline
// would be at 13.5; at 14 there is 2 above and 1 below.
TEST(CentredBaseline, CentresTheGlyphBoxWithTheBaselineOnAWholePixel) {
  for (const int box : {18, 20, 28, 15}) {
    SCOPED_TRACE("box " + std::to_string(box));
    const QFont font = TextStyle::bodyMedium.font();
    const QFontMetricsF metrics(font);
    const qreal baseline = centredBaseline(font, box);
    const qreal above = baseline - metrics.ascent();
    const qreal below = box - (baseline + metrics.descent());
    EXPECT_EQ(baseline, std::round(baseline));
    // Rounding moves the baseline by at most half a pixel, which adds to one side what it takes
    // from the other, so the two differ by at most 1. This also holds when the box is lower than
    // the glyphs and both values are negative.
    EXPECT_LE(std::abs(above - below), 1.0);
  }
}

}  // namespace
}  // namespace tavolin::design
