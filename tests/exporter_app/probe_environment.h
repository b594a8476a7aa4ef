#pragma once
// The environment of a run of the application in a process of its own: a home folder of the test's own with
// every XDG folder inside it, Qt's offscreen platform, no session bus, over the core library in `coreDir`.

#include <QProcessEnvironment>
#include <QString>

namespace tavolin::exporter {

inline QProcessEnvironment homeAt(const QString& home, const QString& runtime, const char* coreDir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LD_LIBRARY_PATH", QString::fromLocal8Bit(coreDir));
  environment.insert("HOME", home);
  environment.insert("XDG_CONFIG_HOME", home + "/.config");
  environment.insert("XDG_CACHE_HOME", home + "/.cache");
  environment.insert("XDG_DATA_HOME", home + "/.local/share");
  environment.insert("XDG_STATE_HOME", home + "/.local/state");
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  return environment;
}

}  // namespace tavolin::exporter
