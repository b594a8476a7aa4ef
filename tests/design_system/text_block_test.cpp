// Text blocks: N lines are N line boxes high whatever the wrapping, the glyphs sit in their boxes, and the
// colour follows the appearance.

#include "design_system/text_block.h"
#include "tests/design_system/pixels.h"
#include "tests/design_system/swatch.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <cmath>

namespace tavolin::design {
namespace {

using test_support::AppearanceScope;
using test_support::farthestFrom;
using test_support::grabImage;
using test_support::nameOf;
using test_support::sameColor;
using test_support::Swatch;

// The two literals join into one string without a line feed, so each line beyond the first comes
// from wrapping.
const QString sentence = QStringLiteral(
    "Reads your Arc Spaces with their pinned tabs, folders and favourites, and saves them as one file that "
    "Tavolin imports on its first run.");

// The rows of the image that hold any pixel unlike the background, as [first, last] runs.
std::vector<std::pair<int, int>> inkedRows(const QImage& image) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < image.height(); ++y) {
    bool inked = false;
    // Relies on grabImage() starting from a transparent image: alpha above 0 means something was
    // painted there, including faint antialiased edges. The scan of a row stops at its first such
    // pixel.
    for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixelColor(x, y).alpha() > 0;
    if (!inked) continue;
    // A row extends the last run only when it directly follows it; a gap of one empty row starts a
    // new run. Inked rows 3, 4, 5 and 21 give [3, 5] and [21, 21].
    if (!runs.empty() && runs.back().second == y - 1)
      runs.back().second = y;
    else
      runs.emplace_back(y, y);
  }
  return runs;
}

TEST(TextBlock, IsAsManyLineBoxesHighAsItHasLines) {
  struct Case {
    const char* row;
    TextStyle style;
    QString text;
    int width;
    // -1 where the count depends on the font's metrics; such rows only have to take more than two
    // lines.
    int lines;
  };
  const Case cases[] = {
      {"one short line", TextStyle::body, QStringLiteral("Saved"), 392, 1},
      {"a title", TextStyle::title, QStringLiteral("Export from Arc"), 392, 1},
      {"two lines by a line feed", TextStyle::body, QStringLiteral("first\nsecond"), 392, 2},
      {"a blank line between", TextStyle::body, QStringLiteral("first\n\nthird"), 392, 3},
      {"empty", TextStyle::body, QString(), 392, 0},
      {"a long word broken anywhere", TextStyle::body, QString(60, QLatin1Char('m')), 100, -1},
      {"a sentence wrapped narrowly", TextStyle::body, sentence, 160, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TextBlock block(c.text, c.style, Tokens::Color::ink);
    const int lines = block.lineCount(c.width);
    if (c.lines >= 0)
      EXPECT_EQ(lines, c.lines);
    else
      EXPECT_GT(lines, 2);
    // heightForWidth() gets the width as an argument, before any wrap width is set, while
    // sizeHint() below uses the one set. Both must agree with lineCount(): three body lines are 3
    // * 18 = 54 high, and empty text has height 0 but keeps its width.
    EXPECT_EQ(block.heightForWidth(c.width), lines * static_cast<int>(c.style.lineBox()));
    block.setWrapWidth(c.width);
    EXPECT_EQ(block.sizeHint(), QSize(c.width, lines * static_cast<int>(c.style.lineBox())));
  }
}

TEST(TextBlock, WrapsAtWordsWithinTheWidth) {
  TextBlock block(sentence, TextStyle::body, Tokens::Color::ink);
  const QFontMetricsF metrics(TextStyle::body.font());
  // The advance is fractional. Rounding down could leave the width a fraction of a pixel short,
  // and the last word would wrap.
  const int unwrapped = static_cast<int>(std::ceil(metrics.horizontalAdvance(sentence)));
  EXPECT_EQ(block.sizeHint(), QSize(unwrapped, 18)) << "no wrap width: the whole sentence on one line";
  EXPECT_EQ(block.lineCount(unwrapped), 1);
  // Breaking at words leaves the first line shorter than the width and pushes the rest to the
  // second. The extra 40 pixels make room for that, so that two lines suffice.
  EXPECT_EQ(block.lineCount(unwrapped / 2 + 40), 2);
  EXPECT_GE(block.lineCount(unwrapped / 3), 3);
}

TEST(TextBlock, PutsEachLinesGlyphsInItsOwnLineBox) {
  AppearanceScope scope(Appearance::light);
  // H and g together reach from capital height to below the baseline, with no empty row between
  // them. Each line therefore gives one run of inked rows, and three lines give three runs.
  TextBlock block(QStringLiteral("Hxg\nHxg\nHxg"), TextStyle::body, Tokens::Color::ink);
  // No layout sizes this block, so it takes its preferred size by hand before it is painted.
  block.resize(block.sizeHint());
  ASSERT_EQ(block.height(), 54);
  const auto runs = inkedRows(grabImage(block));
  ASSERT_EQ(runs.size(), 3u);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    const int top = static_cast<int>(i) * 18;
    EXPECT_GE(runs[i].first, top);
    EXPECT_LT(runs[i].second, top + 18);
    // The same glyphs sit at the same place in every box: baselines exactly 18 apart.
    EXPECT_EQ(runs[i].first - top, runs[0].first);
    EXPECT_EQ(runs[i].second - top, runs[0].second);
  }
}

TEST(TextBlock, SetsTheHeightOfAFixedWidthWindowAndFollowsTheAppearance) {
  AppearanceScope scope(Appearance::light);
  Swatch window(Tokens::Color::ground);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(24, 24, 24, 24);
  // Ties the window's size to the layout's size hint, so the window can both grow and shrink with
  // the text. With margins of 24 on each side it is 24 + 192 + 24 = 240 wide and 48 higher than
  // its lines.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* block = new TextBlock(sentence, TextStyle::body, Tokens::Color::inkMuted);
  block->setWrapWidth(192);
  layout->addWidget(block);
  window.show();
  const int lines = block->lineCount(192);
  ASSERT_GT(lines, 2);
  EXPECT_EQ(block->geometry(), QRect(24, 24, 192, lines * 18));
  EXPECT_EQ(window.size(), QSize(240, lines * 18 + 48));

  block->setText(QStringLiteral("Saved"));
  // Redoes the layout at once. Otherwise the new size would wait for a layout request delivered by
  // the event loop, which this test does not run.
  layout->activate();
  EXPECT_EQ(window.size(), QSize(240, 18 + 48)) << "the window shrinks to one line";
  block->setText(sentence);
  layout->activate();

  for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
    SCOPED_TRACE(nameOf(appearance));
    scope.switchTo(appearance);
    const QImage image = grabImage(window);
    // Glyph edges blend ink with ground, so the pixel farthest from the ground is the nearest to
    // the pure ink colour. The tolerance of 6 below allows for strokes that cover no pixel
    // completely.
    const QColor ink = farthestFrom(image, block->geometry(), Tokens::Color::ground.color(appearance));
    EXPECT_TRUE(sameColor(ink, Tokens::Color::inkMuted.color(appearance), 6));
  }
}

}  // namespace
}  // namespace tavolin::design
