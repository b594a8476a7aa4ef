#pragma once
// The application's About box: Qt's message box for "About", as wide as its title needs.

#include <QFont>
#include <QString>

class QWidget;

namespace tavolin::exporter {

// The width a window needs for its whole title beside the title bar's icon and buttons. The window manager
// draws the bar in a font of its own; it is taken to be no larger than the window's font set in bold.
int titleBarWidth(const QString& title, const QFont& windowFont);

// Opens the About box over `parent` and returns when it is closed.
void showAboutBox(QWidget* parent);

}  // namespace tavolin::exporter
