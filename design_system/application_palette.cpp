#include "design_system/application_palette.h"

#include "design_system/tokens.h"

#include <QApplication>

namespace tavolin::design {

QPalette tokenPalette(Appearance appearance) {
  const auto colour = [appearance](const ColorToken& token) { return token.color(appearance); };
  const QColor ground = colour(Tokens::Color::ground);
  const QColor raised = colour(Tokens::Color::raised);
  const QColor border = colour(Tokens::Color::border);
  const QColor ink = colour(Tokens::Color::ink);
  const QColor muted = colour(Tokens::Color::inkMuted);
  const QColor link = colour(Tokens::Color::link);

  // Window text, button, light, dark, mid, text, bright text, base, window; the rest below.
  QPalette palette(ink, raised, raised, border, border, ink, raised, raised, ground);
  palette.setColor(QPalette::ButtonText, ink);
  palette.setColor(QPalette::AlternateBase, ground);
  palette.setColor(QPalette::Midlight, ground);
  palette.setColor(QPalette::Shadow, appearance == Appearance::dark ? QColor(Qt::black) : border.darker(150));
  palette.setColor(QPalette::Highlight, link);
  palette.setColor(QPalette::HighlightedText, colour(Tokens::Color::onInk));
  palette.setColor(QPalette::Link, link);
  palette.setColor(QPalette::LinkVisited, link);
  palette.setColor(QPalette::PlaceholderText, muted);
  palette.setColor(QPalette::ToolTipBase, raised);
  palette.setColor(QPalette::ToolTipText, ink);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, muted);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, border);
  return palette;
}

void followAppearanceWithPalette() {
  const auto apply = [] {
    const QPalette wanted = tokenPalette(currentAppearance());
    // Setting the palette reports an appearance change in turn; the second round finds nothing to do.
    if (QApplication::palette() != wanted) QApplication::setPalette(wanted);
  };
  apply();
  AppearanceMonitor& monitor = AppearanceMonitor::instance();
  // Queued: a palette change reports an appearance change while Qt is still handing the old palette to the
  // widgets; the token palette is set once that is done, so the widgets end with it.
  QObject::connect(&monitor, &AppearanceMonitor::changed, &monitor, apply, Qt::QueuedConnection);
}

}  // namespace tavolin::design
