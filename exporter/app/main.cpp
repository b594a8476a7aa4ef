// tavolin-exporter: the exporter window. Closing the window ends the program, even while a read is held up;
// nothing is written at the end.

#include <QApplication>
#include <QTimer>

#include "exporter/app/app_delegate.h"
#include "exporter/app/application_setup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(TAVOLIN_EXPORTER_VERSION));
  tavolin_exporter::setUpApplication();

  tavolin_exporter::AppDelegate delegate;  // lives for the whole run, and goes before the application does
  QTimer::singleShot(0, &delegate, &tavolin_exporter::AppDelegate::applicationDidFinishLaunching);
  return QApplication::exec();
}
