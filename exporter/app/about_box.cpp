#include "exporter/app/about_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>

namespace tavolin::exporter {

namespace {

// The bar's icon, its buttons (minimise, maximise, close) and the space around them, in lines of the font:
// about 120 pixels at 13-pixel text, as Linux window managers' themes draw them.
constexpr int titleBarControlLines = 8;

}  // namespace

int titleBarWidth(const QString& title, const QFont& windowFont) {
  QFont bold(windowFont);
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(title) + titleBarControlLines * metrics.lineSpacing();
}

void showAboutBox(QWidget* parent) {
  const QString title = QStringLiteral("About Tavolin Exporter");
  // As QMessageBox::about builds it, with the application's icon.
  QMessageBox box(QMessageBox::NoIcon, title,
                  QStringLiteral("Tavolin Exporter ") + QApplication::applicationVersion(), QMessageBox::Ok,
                  parent);
  const QIcon icon = box.windowIcon();
  box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
  // The box sizes itself to its content alone, which is narrower than its title: a row across its grid
  // holds it open wide enough.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int room = titleBarWidth(title, box.font()) - box.contentsMargins().left() -
                     box.contentsMargins().right() - grid->contentsMargins().left() -
                     grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());  // owned by the grid
  }
  box.exec();
}

}  // namespace tavolin::exporter
