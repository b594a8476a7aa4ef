// Renders the styled controls in each look (light and dark, rounded and flat) to PNG files for review, at
// their own size and magnified four times without smoothing: design_look FOLDER.

#include "design_system/text_block.h"
#include "exporter/widgets/button_styles.h"
#include "tests/design_system/swatch.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include <cstdio>

namespace {

using tavolin::design::Appearance;
using tavolin::design::Shape;
using tavolin::design::TextBlock;
using tavolin::design::TextStyle;
using tavolin::design::Tokens;
using tavolin::design::test_support::Swatch;
using tavolin::exporter::LinkButton;
using tavolin::exporter::TavolinButton;

// Copies the light palette and replaces just Window and WindowText, so the other roles keep their
// light values in the dark look.
QPalette paletteFor(Appearance appearance, const QPalette& light) {
  if (appearance != Appearance::dark) return light;
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  return dark;
}

QHBoxLayout* addRow(QLayout& into) {
  // The row widget is created without a parent. Adding it to the window's layout hands it to the
  // window, so the stack-allocated Swatch frees the rows and their controls when render() returns.
  auto* line = new QWidget;
  into.addWidget(line);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  return layout;
}

// The controls at rest, then pressed; returns the one named `focus`.
QWidget* addControls(QLayout& into, Shape shape, const QString& focus) {
  QHBoxLayout* resting = addRow(into);
  auto* primary = new TavolinButton(QStringLiteral("Save to a file…"), TavolinButton::Kind::primary, shape);
  auto* secondary =
      new TavolinButton(QStringLiteral("Choose folder…"), TavolinButton::Kind::secondary, shape);
  auto* link = new LinkButton(QStringLiteral("Join the waitlist"), shape);
  for (QWidget* w : std::initializer_list<QWidget*>{primary, secondary, link}) resting->addWidget(w);
  resting->addStretch();

  QHBoxLayout* pressed = addRow(into);
  auto* pressedPrimary = new TavolinButton(QStringLiteral("Pressed"), TavolinButton::Kind::primary, shape);
  auto* pressedSecondary =
      new TavolinButton(QStringLiteral("Pressed"), TavolinButton::Kind::secondary, shape);
  auto* pressedLink = new LinkButton(QStringLiteral("Pressed link"), shape);
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{pressedPrimary, pressedSecondary, pressedLink}) {
    // setDown() paints the button as held without emitting pressed() or clicked(), and it stays
    // down until the image is grabbed.
    b->setDown(true);
    pressed->addWidget(b);
  }
  pressed->addStretch();

  // A name other than "secondary" or "link" falls through to the primary button, so a misspelt
  // name would still render, under a file name that carries the misspelling.
  if (focus == QLatin1String("secondary")) return secondary;
  if (focus == QLatin1String("link")) return link;
  return primary;
}

bool render(Appearance appearance, Shape shape, const QString& focus, const QDir& folder,
            const QPalette& light) {
  // The palette is set before the window and its controls exist, so they are built under the look
  // being rendered. It is derived from the light palette each time, so no look inherits from the
  // one before.
  QApplication::setPalette(paletteFor(appearance, light));
  Swatch window(Tokens::Color::ground);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(12);
  auto* title = new TextBlock(QStringLiteral("Export from Arc"), TextStyle::title, Tokens::Color::ink);
  auto* body = new TextBlock(
      QStringLiteral(
          "Reads your Arc Spaces with their pinned tabs, folders and favourites, and saves them as one "
          "file that Tavolin imports on its first run."),
      TextStyle::body, Tokens::Color::inkMuted);
  body->setWrapWidth(392);
  layout->addWidget(title);
  layout->addWidget(body);
  QWidget* focused = addControls(*layout, shape, focus);
  window.setFixedWidth(440);
  window.show();
  QApplication::processEvents();
  // Showing the window focused its first control by activation, which shows no ring: move focus by keyboard.
  if (QWidget* current = QApplication::focusWidget()) current->clearFocus();
  focused->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();

  // For example, dark, flat and "link" give dark-flat-link.png and dark-flat-link-x4.png.
  const QString name =
      QStringLiteral("%1-%2-%3")
          .arg(appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light"),
               shape == Shape::flat ? QStringLiteral("flat") : QStringLiteral("rounded"), focus);
  const QImage image = window.grab().toImage();
  const QImage magnified = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The && stops at the first failed save, so the magnified copy is not attempted when the plain
  // one can't be written.
  return image.save(folder.filePath(name + QStringLiteral(".png"))) &&
         magnified.save(folder.filePath(name + QStringLiteral("-x4.png")));
}

}  // namespace

int main(int argc, char** argv) {
  // Built before argc is checked because QApplication removes the options it recognises, so a call
  // with `-platform offscreen FOLDER` still leaves argc at 2.
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: design_look FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) return 1;
  // Taken once, before render() changes the application palette; read later, it could already be
  // the dark one.
  const QPalette light = QApplication::palette();
  // Two appearances, two shapes and three focus targets make 12 renders and 24 files. The first
  // failure ends the run with 1, leaving the files already written.
  for (const Appearance appearance : {Appearance::light, Appearance::dark})
    for (const Shape shape : {Shape::rounded, Shape::flat})
      for (const char* focus : {"primary", "secondary", "link"})
        if (!render(appearance, shape, QString::fromLatin1(focus), folder, light)) return 1;
  return 0;
}
