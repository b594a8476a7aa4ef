// The window among desktop services on a private session bus (CTest runs each case under dbus-run-session):
// a portal saying dark, present at start or starting late, colours the menu bar and Qt's dialogs; a file
// manager that answers slowly freezes nothing and gets no second reveal, and one that is missing or refuses
// leads to the folder being opened, once.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileDialog>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "design_system/application_palette.h"
#include "design_system/tokens.h"
#include "exporter/app/application_setup.h"
#include "exporter/app/freedesktop_desktop.h"
#include "exporter/app/main_menu.h"
#include "exporter/app/qt_dialogs.h"
#include "tests/exporter_app/url_catcher.h"
#include "tests/exporter_app/window_harness.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

using tavolin::design::Appearance;
using tavolin::design::Tokens;
using test_support::Harness;
using test_support::UrlCatcher;

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  std::atomic<uint> scheme{1};  // dark

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    // The reply is a variant inside a variant, as the portal's Read method gives it, so the reader
    // has to unwrap twice. The inner value is an unsigned integer.
    if (group == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
      return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
  }
};

// Answers ShowItems after `delayMs`, or refuses it.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  // Neither this nor `refuse` is atomic, so both are set before the call that makes ShowItems read
  // them.
  int delayMs = 0;
  bool refuse = false;
  std::atomic<bool> answered{false};

  QStringList received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 public slots:
  // Qt fills the trailing QDBusMessage with the call itself; it is not part of the D-Bus
  // signature, which stays a string list and a string.
  void ShowItems(const QStringList& uris, const QString&, const QDBusMessage& call) {
    {
      // The lock is released before the sleep, so received() does not block for the length of the
      // delay.
      std::lock_guard lock(mutex_);
      received_ << uris;
    }
    QThread::msleep(static_cast<unsigned long>(delayMs));
    if (refuse) {
      // Without this Qt would also send its automatic empty reply once the slot returns, and the
      // caller would see a success.
      call.setDelayedReply(true);
      QDBusConnection::sessionBus().send(
          call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not today")));
    }
    // Set before the slot returns, and the ordinary reply goes out only after that, so true does
    // not yet mean that the caller has its answer.
    answered = true;
  }

 private:
  mutable std::mutex mutex_;
  QStringList received_;
};

// A service on a connection and a thread of its own, so that it answers while the main thread waits.
template <typename Service>
class Running {
 public:
  Running(const QString& name, const QString& path) : connection_(QStringLiteral("fake ") + name) {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_);
    EXPECT_TRUE(bus.isConnected()) << "no session bus: run under dbus-run-session";
    EXPECT_TRUE(bus.registerObject(path, &service, QDBusConnection::ExportAllSlots));
    // Qt runs the exported slots in the object's own thread, so the move has to come before the
    // calls do.
    service.moveToThread(&thread_);
    thread_.start();
    // The name is claimed last: whoever sees it appear finds the object registered and its thread
    // started.
    EXPECT_TRUE(bus.registerService(name));
  }
  // Disconnecting first gives up the name and stops new calls. The thread is then joined, letting
  // a running slot finish, because a QThread must not be destroyed while it runs.
  ~Running() {
    QDBusConnection::disconnectFromBus(connection_);
    thread_.quit();
    thread_.wait();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  Service service;

 private:
  QString connection_;
  QThread thread_;
};

using Portal = Running<FakePortal>;
using FileManager = Running<FakeFileManager>;

std::unique_ptr<Portal> startPortal() {
  return std::make_unique<Portal>(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath);
}

std::unique_ptr<FileManager> startFileManager() {
  return std::make_unique<FileManager>(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"));
}

QColor ground(Appearance appearance) {
  return Tokens::Color::ground.color(appearance);
}

// The colour of the menu bar's strip, right of its titles.
QColor menuBarStrip(QWidget& window) {
  auto* bar = window.findChild<QMenuBar*>();
  // An invalid colour equals no ground colour, so a missing menu bar fails the comparison instead
  // of crashing.
  if (bar == nullptr) return {};
  // Reads a drawn pixel rather than the palette, so it shows what really reached the screen. In a
  // window 440 wide, x is 430.
  return window.grab().toImage().pixelColor(window.width() - 10, bar->geometry().center().y());
}

TEST(Appearance, APortalSayingDarkAtStartDarkensTheMenuBarAndTheDialogs) {
  // Started before setUpApplication, so that the portal can already be asked when the appearance
  // is first worked out.
  const auto portal = startPortal();
  setUpApplication();
  Harness h(MainMenu::make().release(), std::make_shared<QtDialogs>());
  QWidget* window = h.controller.window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(menuBarStrip(*window), ground(Appearance::dark));

  h.found();
  h.press(QStringLiteral("Save to a file…"));
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    dialog = window->findChild<QFileDialog*>();
    return dialog != nullptr && dialog->isVisible();
  }));
  EXPECT_EQ(dialog->palette().color(QPalette::Window), ground(Appearance::dark));
  // The corner pixel lies in the dialog's margin, clear of its widgets. The palette check above
  // says what was set, this one what was painted.
  EXPECT_EQ(dialog->grab().toImage().pixelColor(2, 2), ground(Appearance::dark));
  dialog->reject();
}

TEST(Appearance, APortalThatStartsLateIsHeard) {
  setUpApplication();
  Harness h(MainMenu::make().release());
  QWidget* window = h.controller.window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // Must hold first: a window that was dark from the beginning would pass the checks below without
  // hearing the portal.
  ASSERT_EQ(menuBarStrip(*window), ground(Appearance::light));

  const auto portal = startPortal();
  EXPECT_TRUE(QTest::qWaitFor([] { return tavolin::design::currentAppearance() == Appearance::dark; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return menuBarStrip(*window) == ground(Appearance::dark); }, 5000));
  EXPECT_EQ(QApplication::palette(), tavolin::design::tokenPalette(Appearance::dark));
}

const QUrl savedFile = QUrl::fromLocalFile(QStringLiteral("/tmp/My Exports/Arc export ü.json"));
// The URI form of savedFile: each space becomes %20, and ü becomes its two UTF-8 bytes, %C3%BC.
const QString savedUri = QStringLiteral("file:///tmp/My%20Exports/Arc%20export%20%C3%BC.json");

TEST(ShowInFinder, ASlowFileManagerFreezesNothingAndTheFolderIsNotOpenedToo) {
  const auto fileManager = startFileManager();
  // Longer than any wait a window could afford.
  fileManager->service.delayMs = 3500;
  // In place before revealFile, so that a folder opened as the fallback is recorded here instead
  // of reaching a real desktop.
  UrlCatcher catcher;
  FreedesktopDesktop desktop;
  desktop.revealFile(savedFile);
  EXPECT_FALSE(fileManager->service.answered) << "the call returned before the file manager answered";
  ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager->service.answered.load(); }, 20000));
  QTest::qWait(300);  // the answer's arrival
  // received() joins the lists of all calls, so a second reveal would show up as a second entry.
  EXPECT_EQ(fileManager->service.received(), QStringList{savedUri});
  EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST(ShowInFinder, OpensTheFolderOnceWhenNoFileManagerShowsTheFile) {
  for (const bool refusing : {false, true}) {
    SCOPED_TRACE(refusing ? "a file manager that refuses" : "no file manager");
    // A null pointer leaves the bus name unowned, which is the case without a file manager.
    const auto fileManager = refusing ? startFileManager() : nullptr;
    if (fileManager) fileManager->service.refuse = true;
    UrlCatcher catcher;
    FreedesktopDesktop desktop;
    desktop.revealFile(savedFile);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 10000));
    // Time for a second, unwanted opening to arrive; the comparison below then accepts exactly one
    // URL, the folder's and not the file's.
    QTest::qWait(300);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/My Exports"))});
  }
}

}  // namespace
}  // namespace tavolin::exporter

// Has its own main because the one in test_main.cpp disables the session bus address, and these
// tests need a bus.
int main(int argc, char** argv) {
  // CTest sets the platform for the runs; test discovery runs the program without that environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "session_test.moc"
