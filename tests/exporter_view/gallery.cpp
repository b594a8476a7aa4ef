// Renders the exporter view in every state, light and dark, rounded and flat, to PNG files for looking at:
//   exporter_view_gallery [FOLDER] [FONT FAMILY]
// FOLDER defaults to /tmp/view-look; a font family, when given, becomes the application's font.
#include "tests/exporter_view/view_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <array>
#include <cstdio>
#include <utility>

namespace {

using tavolin::design::Shape;
using tavolin::exporter::test_support::Target;
namespace rig = tavolin::exporter::test_support;

constexpr std::array<std::pair<Target, const char*>, 9> targets{{
    {Target::reading, "reading"},
    {Target::found, "found"},
    {Target::saveFailed, "saveFailed"},
    {Target::arcMissing, "noArcData-notInstalled"},
    {Target::arcDataElsewhere, "noArcData-installed"},
    {Target::unknownForm, "unknownForm"},
    {Target::tooLarge, "unknownForm-tooLarge"},
    {Target::damaged, "unknownForm-damaged"},
    {Target::saved, "saved"},
}};

// The state's first control, where it has one: the other states' sections keep theirs, hidden.
QAbstractButton* firstShownControl(QWidget& view) {
  QAbstractButton* first = nullptr;
  for (QAbstractButton* control : view.findChildren<QAbstractButton*>()) {
    if (!control->isVisible()) continue;
    if (!first || control->mapTo(&view, QPoint(0, 0)).y() < first->mapTo(&view, QPoint(0, 0)).y())
      first = control;
  }
  return first;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const QString folder = arguments.size() > 1 ? arguments.at(1) : QStringLiteral("/tmp/view-look");
  if (arguments.size() > 2) QApplication::setFont(QFont(arguments.at(2)));
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
    return 1;
  }

  const QPalette light = QApplication::palette();
  for (const Shape shape : {Shape::rounded, Shape::flat}) {
    for (const bool dark : {false, true}) {
      QApplication::setPalette(dark ? rig::darkPalette() : light);
      for (const auto& [target, name] : targets) {
        rig::ViewRig viewRig(shape);
        viewRig.bring(target);
        viewRig.view().show();
        rig::settle();
        const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(folder, QLatin1String(name), QLatin1String(dark ? "dark" : "light"),
                                      tavolin::design::rawValue(shape));
        if (!viewRig.view().grab().toImage().save(file)) {
          std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
          return 1;
        }
        // The same state with the keyboard on its first control, where it has one.
        if (QAbstractButton* control = firstShownControl(viewRig.view())) {
          viewRig.view().activateWindow();
          rig::settle();
          // Activation already put the focus there, by no key: move it away and back as Tab would.
          control->clearFocus();
          control->setFocus(Qt::TabFocusReason);
          rig::settle();
          const QString focused =
              QString(file).replace(QStringLiteral(".png"), QStringLiteral("-focused.png"));
          if (!viewRig.view().grab().toImage().save(focused)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(focused));
            return 1;
          }
        }
        std::printf("%s %dx%d\n", qPrintable(file), viewRig.view().size().width(), viewRig.view().height());
      }
    }
  }
  return 0;
}
