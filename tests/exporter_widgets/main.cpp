// Widget tests need a QApplication; GoogleTest runs inside it. The platform is `offscreen` (set by CTest), so
// windows are active as soon as they are shown and grab() gives the pixels painted. The appearance comes from
// the application palette the tests set: no desktop portal may decide it, so the session bus leads nowhere.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  // CTest sets the platform for the runs; test discovery runs the program without that environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavolin-tests-have-no-bus");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
