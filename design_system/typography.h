#pragma once
// Type for every text run: a TextStyle names a family, a size and a line height in pixels (one design point
// is one pixel at the window's scale), a numeric weight and a tracking. Fonts are worked out afresh on each
// call, from the application's font at the time, so nothing caches a font across a font or screen change.

#include <QFont>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavolin::design {

struct TextStyle {
  enum class Family {
    sans,    // "Instrument Sans" when installed, else the system font
    system,  // the application's default font family
    mono,    // "IBM Plex Mono" when installed, else the system's fixed-pitch font
  };

  Family family = Family::system;
  double size = 13;        // pixels
  double lineHeight = 18;  // pixels from one baseline to the next
  qint64 weight = 400;     // 100–900: 400 regular, 500 medium, 600 semibold, 700 bold
  double tracking = 0;     // letter spacing as a fraction of the size

  static const TextStyle title;       // 15 / 20, 600: the window's heading
  static const TextStyle body;        // 13 / 18, 400: running text and link labels
  static const TextStyle bodyMedium;  // 13 / 18, 500: button labels and emphasis

  // The font at this style's pixel size, weight and letter spacing (tracking × size, absolute).
  QFont font() const;
  // Extra space between lines so that baselines lie lineHeight apart; never negative.
  qreal lineSpacing() const;
  // The height one line of this style occupies: lineHeight, or the font's natural line height when that is
  // taller. N lines of a TextBlock are N times this.
  qreal lineBox() const;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Only four platform weights are used: below 450 Normal, 450–549 Medium, 550–649 DemiBold, 650 and up Bold.
QFont::Weight platformWeight(qint64 weight);

// The font's natural line height: ascent + descent + leading.
qreal naturalLineHeight(const QFont& font);

// Where the baseline of one line of `font` goes in a box of this height, measured from the box's top: the
// glyphs (ascent + descent) centred, the baseline on a whole pixel so that text stays crisp.
qreal centredBaseline(const QFont& font, qreal boxHeight);

// A font of exactly this family, or nothing when Qt would substitute another family for it.
std::optional<QFont> installedFont(const QString& family, int pixelSize, QFont::Weight weight);

}  // namespace tavolin::design
