/*
 * Unpacks RRGGBBAA integers into colours and builds token names; 0x2563EBFF gives red 0x25, green
 * 0x63, blue 0xEB, alpha 0xFF.
 */
#include "design_system/tokens.h"

namespace tavolin::design {

QColor rgbaColor(quint32 rgba) {
  const auto byte = [rgba](int shift) { return static_cast<int>((rgba >> shift) & 0xFFu); };
  return QColor::fromRgb(byte(24), byte(16), byte(8), byte(0));
}

QString ColorToken::name() const {
  return QStringLiteral("tavolin.") +
         QString::fromLatin1(suffix_.data(), static_cast<qsizetype>(suffix_.size()));
}

}  // namespace tavolin::design
