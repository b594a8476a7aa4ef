// tavolin-exporter: the exporter window. Closing the window ends the program, even while a read is held up;
// nothing is written at the end.

#include <QApplication>
#include <QTimer>

#include "design_system/shape.h"
#include "exporter/app/app_delegate.h"
#include "exporter/app/application_setup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(TAVOLIN_EXPORTER_VERSION));
  const tavolin::design::Shape shape = tavolin::design::currentShape();  // before Qt's settings are sent away
  tavolin::exporter::setUpApplication();

  tavolin::exporter::AppDelegate delegate(
      shape);  // lives for the whole run, and goes before the application does
  QTimer::singleShot(0, &delegate, &tavolin::exporter::AppDelegate::applicationDidFinishLaunching);
  return QApplication::exec();
}
