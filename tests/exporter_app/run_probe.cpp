// The application as tavolin-exporter runs it (the same set-up, delegate, window, panels and menu), driven
// from inside for the run tests:
//   exporter_run_probe panels FIXTURE   opens, uses and cancels the open panel and the save panel, then quits
//                                       through the menu's Quit item
//   exporter_run_probe held-read FOLDER reads FOLDER (over a core whose reads never return), then closes the
//                                       window while the read is held up
//   exporter_run_probe read FOLDER      reads FOLDER, says how long the read took, and quits
//   exporter_run_probe quit-while-reading FOLDER DELAY_MS HOLD_MS
//                                       reads FOLDER, presses Quit DELAY_MS after the read begins, and
//                                       holds the process's end back HOLD_MS after everything the core made
//                                       for the process has been torn down, so that a read still running
//                                       meets whatever was destroyed
// It prints each step it reaches, so the test can tell where a run stopped.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <variant>

#include "design_system/shape.h"
#include "exporter/app/app_delegate.h"
#include "exporter/app/application_setup.h"

namespace {

using tavolin::exporter::AppDelegate;

void step(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

[[noreturn]] void fail(const char* what) {
  std::printf("failed: %s\n", what);
  std::fflush(stdout);
  std::_Exit(3);
}

QAbstractButton* shownButton(QWidget& window, const QString& title) {
  for (auto* button : window.findChildren<QAbstractButton*>()) {
    if (button->text() == title && button->isVisible()) return button;
  }
  return nullptr;
}

void waitForState(tavolin::exporter::ExporterModel& model) {
  if (!QTest::qWaitFor(
          [&] { return !std::holds_alternative<tavolin::exporter::state::Reading>(model.state()); }, 30000))
    fail("a read never ended");
}

// Presses the button, uses the panel it opens as a person would (another folder, a name typed), cancels it.
void useAndCancelPanel(QWidget& window, const QString& title) {
  QAbstractButton* button = shownButton(window, title);
  if (button == nullptr) fail("no button");
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  QFileDialog* dialog = nullptr;
  if (!QTest::qWaitFor([&] {
        dialog = window.findChild<QFileDialog*>();
        return dialog != nullptr && dialog->isVisible();
      }))
    fail("no panel");
  dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
  dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    QTest::keyClicks(name, QStringLiteral("typed"));
  QTest::qWait(200);  // the dialog's folder model reads the folder
  dialog->reject();
  if (!QTest::qWaitFor([&] { return window.findChild<QFileDialog*>() == nullptr; })) fail("panel stays");
}

// The menu's Quit item, as a click on it would trigger it.
void pressQuit(QWidget& window) {
  for (QAction* menu : window.findChild<QMenuBar*>()->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->text().remove(u'&') == QStringLiteral("Quit Tavolin Exporter")) item->trigger();
    }
  }
}

void runPanels(AppDelegate& app, const QString& fixture) {
  QWidget& window = *app.window()->window();
  tavolin::exporter::ExporterModel& model = *app.model();
  app.model()->read(QUrl::fromLocalFile(QStringLiteral("/nonexistent-for-the-probe/")));
  waitForState(model);
  useAndCancelPanel(window, QStringLiteral("Choose Arc’s folder…"));
  step("open panel cancelled");
  model.read(QUrl::fromLocalFile(fixture + QLatin1Char('/')));
  waitForState(model);
  useAndCancelPanel(window, QStringLiteral("Save to a file…"));
  step("save panel cancelled");
  pressQuit(window);
}

void runHeldRead(AppDelegate& app, const QString& folder) {
  app.model()->read(QUrl::fromLocalFile(folder + QLatin1Char('/')));
  QTest::qWait(300);  // the read reaches the core and waits there
  step("closing the window");
  app.window()->window()->close();
}

void runRead(AppDelegate& app, const QString& folder) {
  tavolin::exporter::ExporterModel& model = *app.model();
  waitForState(model);  // the first read, of the usual folder, which the probe's user has not got
  QElapsedTimer clock;
  clock.start();
  model.read(QUrl::fromLocalFile(folder + QLatin1Char('/')));
  waitForState(model);
  if (!std::holds_alternative<tavolin::exporter::state::Found>(model.state())) fail("nothing found");
  std::printf("read in %lld ms\n", static_cast<long long>(clock.elapsed()));
  pressQuit(*app.window()->window());
}

void runQuitWhileReading(AppDelegate& app, const QString& folder, int delayMs) {
  tavolin::exporter::ExporterModel& model = *app.model();
  waitForState(model);  // the first read, of the usual folder, which the probe's user has not got
  model.read(QUrl::fromLocalFile(folder + QLatin1Char('/')));
  QTimer::singleShot(delayMs, &model, [&app, &model] {
    step(std::holds_alternative<tavolin::exporter::state::Reading>(model.state()) ? "quit while reading"
                                                                                 : "quit after the read");
    pressQuit(*app.window()->window());
  });
}

// How long the end of the process is held back, once exit has run the destructors of everything made after
// main began (the core's process-wide objects are made at their first use, later).
int holdMs = 0;

void holdBackTheEnd() {
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const tavolin::design::Shape shape = tavolin::design::currentShape();
  tavolin::exporter::setUpApplication();
  if (argc != 3 && argc != 5) return 2;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString path = QString::fromLocal8Bit(argv[2]);
  const int delayMs = argc == 5 ? std::atoi(argv[3]) : 0;
  holdMs = argc == 5 ? std::atoi(argv[4]) : 0;
  // Registered before the core is first called, so it runs after the core's exit-time destructors would.
  if (std::atexit(holdBackTheEnd) != 0) fail("no exit handler");

  AppDelegate delegate(shape);
  QTimer::singleShot(0, &delegate, [&] {
    delegate.applicationDidFinishLaunching();
    if (mode == QStringLiteral("panels")) runPanels(delegate, path);
    if (mode == QStringLiteral("held-read")) runHeldRead(delegate, path);
    if (mode == QStringLiteral("read")) runRead(delegate, path);
    if (mode == QStringLiteral("quit-while-reading")) runQuitWhileReading(delegate, path, delayMs);
  });
  const int result = QApplication::exec();
  step("event loop ended");
  return result;
}
