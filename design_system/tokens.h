#pragma once
// The one place where the application's colours and shadows are decided. Every surface and text run takes its
// colour from a token of Tokens::Color, resolved for the appearance at the moment it is drawn: a view keeps
// the token, never the QColor, and recolours by repainting when the AppearanceMonitor says so.

#include "design_system/appearance.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <string_view>
#include <vector>

namespace tavolin::design {

// The sRGB colour of a value in RRGGBBAA order (red in the most significant byte, alpha in the least).
QColor rgbaColor(quint32 rgba);

// A named colour with one value for the light appearance and one for the dark.
class ColorToken {
 public:
  constexpr ColorToken(std::string_view suffix, quint32 light, quint32 dark)
      : suffix_(suffix), light_(light), dark_(dark) {}

  QString name() const;  // "tavolin." + suffix
  quint32 value(Appearance appearance) const { return appearance == Appearance::dark ? dark_ : light_; }
  QColor color(Appearance appearance) const { return rgbaColor(value(appearance)); }
  // For the appearance the window is drawn in now; call it while painting.
  QColor color() const { return color(currentAppearance()); }

  friend constexpr bool operator==(const ColorToken& a, const ColorToken& b) {
    return a.suffix_ == b.suffix_ && a.light_ == b.light_ && a.dark_ == b.dark_;
  }

 private:
  std::string_view suffix_;
  quint32 light_;
  quint32 dark_;
};

// One shadow as a designer gives it. `blur` is the design's blur extent (a drop shadow's blur radius is half
// of it).
struct ShadowLayer {
  double x = 0;  // positive moves the shadow right
  double y = 0;  // positive moves the shadow down
  double blur = 0;
  quint32 rgba = 0;

  friend bool operator==(const ShadowLayer&, const ShadowLayer&) = default;
};

// Ordered shadow layers for each appearance; an empty list means no shadow in that appearance.
struct ShadowToken {
  std::vector<ShadowLayer> light;
  std::vector<ShadowLayer> dark;

  const std::vector<ShadowLayer>& layers(Appearance appearance) const {
    return appearance == Appearance::dark ? dark : light;
  }

  friend bool operator==(const ShadowToken&, const ShadowToken&) = default;
};

struct Tokens {
  struct Color {
    static constexpr ColorToken ground{"ground", 0xF4F6F7FF, 0x0D141BFF};       // window and view background
    static constexpr ColorToken raised{"raised", 0xFFFFFFFF, 0x16202AFF};       // secondary button fill
    static constexpr ColorToken border{"border", 0x748493FF, 0x5F7182FF};       // secondary button outline
    static constexpr ColorToken ink{"ink", 0x10171EFF, 0xE8EEF2FF};             // main text, primary fill
    static constexpr ColorToken inkMuted{"ink-muted", 0x4D5C69FF, 0x9AABB9FF};  // secondary text
    static constexpr ColorToken onInk{"on-ink", 0xF4F6F7FF, 0x0D141BFF};        // text on an ink fill
    static constexpr ColorToken ok{"ok", 0x19697FFF, 0x63C5DAFF};               // the saved state's dot
    static constexpr ColorToken link{"link", 0x1F5A86FF, 0x8CC0E8FF};           // link text
    static constexpr ColorToken focus{"focus", 0x2563EBFF, 0x58A6FFFF};         // keyboard focus ring
  };
};

}  // namespace tavolin::design
