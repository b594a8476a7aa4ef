// How the window lives on the desktop: its icon and buttons, the desktop file it belongs to, where the save
// panel starts, the open panel's message inside Qt's own dialog, and the focus after the real save panel was
// used from the keyboard.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "design_system/focus_ring.h"
#include "exporter/app/application_setup.h"
#include "exporter/app/qt_dialogs.h"
#include "exporter/platform/platform_words.h"
#include "exporter/widgets/button_styles.h"
#include "tests/exporter_app/window_harness.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

using test_support::Harness;

// QIcon has no comparison of its own, so icons are compared as pixels. Both sides go through the
// same requested size and the same format, because QImage counts images of different formats as
// unequal even when they look alike.
QImage markImage(const QIcon& icon) {
  return icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(Window, CarriesTheMarkAndNoMaximizeButton) {
  Harness h;
  QWidget* window = h.controller.window();
  ASSERT_FALSE(window->windowIcon().isNull());
  const QImage mark = markImage(QIcon(QStringLiteral(":/mark.svg")));
  // Two null images compare equal, so a missing resource has to stop the test before the
  // comparison.
  ASSERT_FALSE(mark.isNull());
  EXPECT_EQ(markImage(window->windowIcon()), mark);
  window->show();
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST(Application, NamesTheDesktopFileItShipsWith) {
  setUpApplication();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "app.tavolin.Exporter");
  EXPECT_EQ(markImage(QApplication::windowIcon()), markImage(QIcon(QStringLiteral(":/mark.svg"))));
  QFile entry(QStringLiteral(TAVOLIN_SOURCE_DIR "/exporter/packaging/linux/") +
              QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
  const QString text = QString::fromUtf8(entry.readAll());
  // The newlines on both sides make this match a whole line: "Icon=app.tavolin.Exporter-beta"
  // would not pass.
  EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=app.tavolin.Exporter\n")));
  // X11 taskbars match windows by their class, which Qt takes from the program's name.
  EXPECT_TRUE(text.contains(QStringLiteral("\nStartupWMClass=tavolin-exporter\n")));
}

TEST(SavePanel, StartsInTheDocumentsFolderUntilTheUserChoosesAnother) {
  QTemporaryDir home;
  // Both variables are set before the harness is built and point into a fresh directory, so the
  // real user's folders play no part and the expected paths are known.
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  const QString documents = home.path() + "/Documents";
  Harness h;
  h.controller.window()->show();
  h.found();
  // Presses the save button and returns the folder that this one press asked for. The recorded
  // requests are cleared first, so the count of one and the front entry belong to this press; with
  // no request the result is an empty string, not a read from an empty list.
  const auto nextStart = [&] {
    h.dialogs->saveRequests.clear();
    h.press(QStringLiteral("Save to a file…"));
    EXPECT_EQ(h.dialogs->saveRequests.size(), 1u);
    return h.dialogs->saveRequests.empty() ? QString() : h.dialogs->saveRequests.front().startingDirectory;
  };
  EXPECT_EQ(nextStart(), home.path()) << "no documents folder: the home folder";
  // The folder appears between two presses, so the start has to be worked out at each press, not
  // once when the window is made.
  ASSERT_TRUE(QDir().mkpath(documents));
  EXPECT_EQ(nextStart(), documents);
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Exports"));
  h.dialogs->saveAnswer = QUrl::fromLocalFile(home.path() + "/Exports/Arc export.json");
  h.press(QStringLiteral("Save to a file…"));
  ASSERT_EQ(h.model.state(), ExporterState(state::Saved{*h.dialogs->saveAnswer}));
  h.found();
  // With no answer the next request is still recorded but chooses nothing, so the start it reports
  // comes from the save before it.
  h.dialogs->saveAnswer = std::nullopt;
  EXPECT_EQ(nextStart(), home.path() + "/Exports") << "the folder chosen last in this run";
}

// Runs the event loop until the window has a visible file dialog among its children, looking again
// on each round because the dialog may not exist yet. Returns null when the wait times out, so
// callers assert on the result before using it.
QFileDialog* openDialog(QWidget* window) {
  QFileDialog* found = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    found = window->findChild<QFileDialog*>();
    return found != nullptr && found->isVisible();
  });
  return shown ? found : nullptr;
}

TEST(OpenPanel, ShowsItsMessageInsideTheDialog) {
  sendQtsOwnSettingsNowhere();
  Harness h(nullptr, std::make_shared<QtDialogs>());
  h.controller.window()->show();
  h.model.readUsualFolder();
  h.completeRead(ArcReadError::noData);
  h.press(QStringLiteral("Choose Arc’s folder…"));
  QFileDialog* dialog = openDialog(h.controller.window());
  ASSERT_NE(dialog, nullptr);
  const QString message = QStringLiteral("Choose Arc’s folder, or a copy of it.");
  QLabel* shown = nullptr;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->text() == message && label->isVisible()) shown = label;
  }
  ASSERT_NE(shown, nullptr) << "the message is read inside the dialog, not only in a title bar";
  // Above the folders, at the head of the dialog.
  for (QWidget* other : dialog->findChildren<QWidget*>()) {
    // y() counts from the parent's corner, so only direct children of the dialog can be compared
    // with one another; widgets nested deeper are skipped.
    if (other == shown || !other->isVisible() || other->parentWidget() != dialog) continue;
    // QRect::bottom() is the last row inside the label: at y 10 with height 20 it is 29, and a
    // widget directly below starts at 30.
    EXPECT_GE(other->y(), shown->geometry().bottom()) << other->metaObject()->className();
  }
  dialog->reject();
  EXPECT_EQ(h.model.state(), ExporterState(state::NoArcData{false}));
}

TEST(Focus, FollowsASaveMadeWithTheKeyboardInTheRealPanel) {
  sendQtsOwnSettingsNowhere();
  QTemporaryDir dir;
  Harness h(nullptr, std::make_shared<QtDialogs>());
  QWidget* window = h.controller.window();
  window->show();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  h.found();
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QFileDialog* dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  // The panel is moved to the temporary directory before Return accepts the name it offers, so the
  // file is written there.
  dialog->setDirectory(dir.path());
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  // The dialog must really have taken activation from the window, or the focus would have nothing
  // to come back from.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<state::Saved>(h.model.state()); }));
  // The state changed while the dialog was still the active window; the window manager then activates the
  // window again.
  QTest::qWait(50);  // the dialog's going is reported by the platform first
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QApplication::processEvents();
  auto* focused = qobject_cast<TavolinButton*>(QApplication::focusWidget());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->text(), tavolin::exporter::words().showInFileManager);
  EXPECT_TRUE(focused->focusRing()->isVisible());
}

}  // namespace
}  // namespace tavolin::exporter
