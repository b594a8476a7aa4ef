/*
 * Turns a TextStyle's design numbers into a Qt font and measures that font for line layout. The
 * style's font() picks a base font, gives it the pixel size and mapped weight, and adds letter
 * spacing last; lineSpacing() and lineBox() build the font again and compare its natural height
 * with the style's. A painter needs centredBaseline with the same font and box height, or glyphs
 * sit off centre.
 */
#include "design_system/typography.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace tavolin::design {
namespace {

const QString sansFamily = QStringLiteral("Instrument Sans");
const QString monoFamily = QStringLiteral("IBM Plex Mono");

QFont sized(QFont font, int pixelSize, QFont::Weight weight) {
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

}  // namespace

const TextStyle TextStyle::title{Family::system, 15, 20, 600, 0};
const TextStyle TextStyle::body{Family::system, 13, 18, 400, 0};
const TextStyle TextStyle::bodyMedium{Family::system, 13, 18, 500, 0};

QFont::Weight platformWeight(qint64 weight) {
  if (weight < 450) return QFont::Normal;
  if (weight < 550) return QFont::Medium;
  if (weight < 650) return QFont::DemiBold;
  return QFont::Bold;
}

qreal naturalLineHeight(const QFont& font) {
  const QFontMetricsF metrics(font);
  return metrics.ascent() + metrics.descent() + metrics.leading();
}

qreal centredBaseline(const QFont& font, qreal boxHeight) {
  const QFontMetricsF metrics(font);
  // With an 18-pixel box, ascent 12.4 and descent 3.2, the sum is 1.2 + 12.4 = 13.6, rounded to
  // 14.
  return std::round((boxHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent());
}

std::optional<QFont> installedFont(const QString& family, int pixelSize, QFont::Weight weight) {
  const QFont font = sized(QFont(family), pixelSize, weight);
  // Qt answers any family with some font; only the family it actually matched counts.
  if (QFontInfo(font).family() != family) return std::nullopt;
  return font;
}

QFont TextStyle::font() const {
  // QFont rejects a pixel size of zero or less, so a size that rounds to 0 becomes 1.
  const int pixelSize = std::max(1, qRound(size));
  const QFont::Weight platform = platformWeight(weight);
  const QFont system = sized(QGuiApplication::font(), pixelSize, platform);

  QFont chosen = system;
  switch (family) {
    case Family::system:
      break;
    case Family::sans:
      chosen = installedFont(sansFamily, pixelSize, platform).value_or(system);
      break;
    case Family::mono:
      chosen = installedFont(monoFamily, pixelSize, platform)
                   .value_or(sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixelSize, platform));
      break;
  }
  // Set after the switch so that fallback fonts get it too; tracking 0.02 at size 13 adds 0.26
  // pixels.
  chosen.setLetterSpacing(QFont::AbsoluteSpacing, tracking * size);
  return chosen;
}

qreal TextStyle::lineSpacing() const {
  return std::max<qreal>(0, lineHeight - naturalLineHeight(font()));
}

// Whole pixels, so that every line of a block starts on a pixel row.
qreal TextStyle::lineBox() const {
  // A natural height of 18.3 against a lineHeight of 18 gives 19.
  return std::max<qreal>(lineHeight, std::ceil(naturalLineHeight(font())));
}

}  // namespace tavolin::design
