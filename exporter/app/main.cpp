// tavolin-exporter: the exporter window. Closing the window ends the program; nothing is written at the end.

#include <QApplication>
#include <QTimer>

#include "exporter/app/app_delegate.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavolin Exporter"));
  QApplication::setApplicationVersion(QStringLiteral(TAVOLIN_EXPORTER_VERSION));
  QApplication::setOrganizationDomain(QStringLiteral("tavolin.app"));
  QApplication::setOrganizationName(QStringLiteral("Tavolin"));
  QApplication::setDesktopFileName(QStringLiteral("app.tavolin.Exporter"));
  QApplication::setQuitOnLastWindowClosed(true);

  tavolin_exporter::AppDelegate delegate;  // lives for the whole run, and goes before the application does
  QTimer::singleShot(0, &delegate, &tavolin_exporter::AppDelegate::applicationDidFinishLaunching);
  return QApplication::exec();
}
