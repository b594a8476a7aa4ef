// The exporter window with its panels answered by the test: the flows of choosing a folder and saving, the
// desktop actions, the window's size, and the menu.

#include "exporter/app/exporter_window_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>

#include "core/client/core_client.h"
#include "exporter/app/main_menu.h"
#include "exporter/model/exporter_model.h"
#include "exporter/platform/platform_words.h"
#include "tests/exporter_app/window_harness.h"

namespace tavolin::exporter {
namespace {

using test_support::FakeDesktop;
using test_support::FakeDialogs;
using test_support::Harness;
using test_support::PendingRead;

// The function is static, so the rows need neither a window nor a model, only folders that do or
// do not exist on disk.
TEST(WindowController, StartingDirectoryIsTheNearestExistingAncestor) {
  QTemporaryDir home;
  // One temporary home serves two rows: the tree directly under it stops at "Application Support",
  // while the one under "Full" also has the "Arc" folder.
  ASSERT_TRUE(QDir(home.path()).mkpath("Library/Application Support"));
  ASSERT_TRUE(QDir(home.path()).mkpath("Full/Library/Application Support/Arc"));
  struct Row {
    const char* name;
    QString folder;
    QString expected;
  };
  // In the second row only "Arc" is missing, so the answer is one level up. In the third all four
  // named levels are missing, so the climb ends at "/". The folders go in with a trailing slash
  // and, except for the root, come out without one.
  const Row rows[] = {
      {"usual folder present", home.path() + "/Full/Library/Application Support/Arc/",
       home.path() + "/Full/Library/Application Support/Arc"},
      {"only its parent present", home.path() + "/Library/Application Support/Arc/",
       home.path() + "/Library/Application Support"},
      {"nothing present", "/no-such-root-folder/Library/Application Support/Arc/", "/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExporterWindowController::startingDirectory(QUrl::fromLocalFile(row.folder)), row.expected);
  }
}

TEST(WindowController, TheWindowIsBuiltButNotShown) {
  Harness h;
  QWidget* window = h.controller.window();
  EXPECT_EQ(window->windowTitle(), "Tavolin Exporter");
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->width(), 440);
  // A minimum size equal to the maximum fixes both width and height for the user, while the
  // program can still change them together.
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
  // Building the window must have no side effect on the model: the queue of unanswered reads stays
  // empty until start(), which adds exactly one read.
  EXPECT_TRUE(h.pending.empty()) << "no read before start()";
  h.controller.start();
  EXPECT_EQ(h.pending.size(), 1u);
  EXPECT_EQ(h.pending.front().folder, h.model.usualFolder());
}

TEST(WindowController, TheWindowFollowsItsContentsHeight) {
  Harness h;
  h.controller.window()->show();
  const int reading = h.controller.window()->height();
  h.found();
  // Qt posts layout requests as events, so the new height can be measured only once they have been
  // handled.
  QApplication::processEvents();
  const int found = h.controller.window()->height();
  // Heights are compared with each other and not with a pixel count, since text height depends on
  // the font; the width is set by the window and stays exact.
  EXPECT_GT(found, reading);
  EXPECT_EQ(h.controller.window()->width(), 440);
}

TEST(WindowController, ChoosingAFolderReadsIt) {
  struct Row {
    const char* name;
    std::optional<QUrl> answer;
    std::size_t reads;
  };
  const Row rows[] = {
      {"confirmed", QUrl::fromLocalFile("/chosen/Arc copy/"), 1},
      {"cancelled", std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.controller.window()->show();
    h.model.readUsualFolder();
    // The first read is taken out of the queue before it is answered, so whatever the queue holds
    // later was started by the button: one read for "confirmed", none for "cancelled".
    PendingRead first = std::move(h.pending.front());
    h.pending.pop_front();
    // Answering with noData brings the model to the state whose button the test presses next.
    first.complete(ArcReadError::noData);
    ASSERT_EQ(h.model.state(), ExporterState(state::NoArcData{false}));

    // The answer has to be in place before the press, because the request and its outcome are
    // checked straight afterwards.
    h.dialogs->folderAnswer = row.answer;
    h.press(QStringLiteral("Choose Arc’s folder…"));
    ASSERT_EQ(h.dialogs->folderRequests.size(), 1u);
    const OpenFolderRequest& request = h.dialogs->folderRequests.front();
    EXPECT_EQ(request.message, QStringLiteral("Choose Arc’s folder, or a copy of it."));
    EXPECT_EQ(request.prompt, "Choose");
    EXPECT_EQ(request.startingDirectory, ExporterWindowController::startingDirectory(h.model.usualFolder()));
    EXPECT_EQ(h.pending.size(), row.reads);
    if (row.reads == 1) {
      // The chosen URL must reach the reader unchanged, trailing slash included.
      EXPECT_EQ(h.pending.front().folder, *row.answer);
      EXPECT_EQ(h.model.state(), ExporterState(state::Reading{}));
    } else {
      // Cancelling puts the model through no new read, so the earlier result is still there, flag
      // and all.
      EXPECT_EQ(h.model.state(), ExporterState(state::NoArcData{false}));
    }
  }
}

TEST(WindowController, SavingWritesWhereTheUserChose) {
  QTemporaryDir dir;
  const QUrl target = QUrl::fromLocalFile(dir.filePath("Arc export 2025-01-09.json"));
  struct Row {
    const char* name;
    std::optional<QUrl> answer;
  };
  const Row rows[] = {{"confirmed", target}, {"cancelled", std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both rows share one target and the confirmed row leaves a file there; unless it is removed,
    // the cancelled row's check that nothing exists would fail.
    QFile::remove(target.toLocalFile());
    Harness h;
    h.controller.window()->show();
    h.found();
    h.dialogs->saveAnswer = row.answer;
    h.press(QStringLiteral("Save to a file…"));
    ASSERT_EQ(h.dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(h.dialogs->saveRequests.front().suggestedName, "Arc export 2025-01-09.json");
    EXPECT_EQ(h.dialogs->saveRequests.front().fileTypes,
              (QList<FileType>{{"Tavolin export", "json"}, {"Bookmarks for other browsers", "html"}}));
    if (row.answer) {
      EXPECT_EQ(h.model.state(), ExporterState(state::Saved{target}));
      QFile written(target.toLocalFile());
      ASSERT_TRUE(written.open(QIODevice::ReadOnly));
      // Under a .json name the bytes of the held export are written as they are.
      EXPECT_EQ(written.readAll(), QByteArray("{\"format\": \"tavolin-sidebar\"}"));
    } else {
      EXPECT_EQ(h.model.state(), ExporterState(state::Found{}));
      EXPECT_FALSE(QFile::exists(target.toLocalFile()));
    }
  }
}

// A file named ".html" (the panel gives that extension to the bookmarks type) gets the bookmarks file the
// core makes from the held export.
TEST(WindowController, SavesTheBookmarksFileForAnHtmlName) {
  // The core has to convert this export, so it is a fuller one than the bare format line the other
  // saving test finds in its file.
  const QByteArray exportFile =
      R"({"format": "tavolin-sidebar", "version": 1, "source": "arc", "spaces": [], "favorites": []})";
  // The expected text comes from the same core function, so this test pins which content is chosen
  // for the name, not what the bookmarks format looks like.
  const std::string bookmarks = tavolin::client::bookmarksFromExport(exportFile.toStdString());
  QTemporaryDir dir;
  // The upper-case name shows that the extension is matched without regard to case.
  for (const char* name : {"Arc export.html", "Arc export.HTML"}) {
    SCOPED_TRACE(name);
    const QUrl target = QUrl::fromLocalFile(dir.filePath(QString::fromUtf8(name)));
    Harness h;
    h.controller.window()->show();
    h.model.readUsualFolder();
    PendingRead read = std::move(h.pending.front());
    h.pending.pop_front();
    read.complete(ArcExport{0, 0, 0, exportFile});
    h.dialogs->saveAnswer = target;
    h.press(QStringLiteral("Save to a file…"));
    EXPECT_EQ(h.model.state(), ExporterState(state::Saved{target}));
    QFile written(target.toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), bookmarks);
  }
}

TEST(WindowController, TheNameIsTakenWhenThePanelOpens) {
  Harness h;
  h.controller.window()->show();
  h.found();
  h.press(QStringLiteral("Save to a file…"));
  // Window, model and export stay the same between the presses, so a name worked out once and kept
  // would give 2025-01-09 twice.
  h.date = CalendarDate{2025, 1, 10};  // midnight passes
  h.press(QStringLiteral("Save to a file…"));
  ASSERT_EQ(h.dialogs->saveRequests.size(), 2u);
  EXPECT_EQ(h.dialogs->saveRequests[0].suggestedName, "Arc export 2025-01-09.json");
  EXPECT_EQ(h.dialogs->saveRequests[1].suggestedName, "Arc export 2025-01-10.json");
}

TEST(WindowController, DesktopActionsOfTheSavedState) {
  QTemporaryDir dir;
  // The space and the non-ASCII letter check that such a name survives from the save panel through
  // the saved state to the file manager.
  const QUrl target = QUrl::fromLocalFile(dir.filePath("my export ü.json"));
  Harness h;
  h.controller.window()->show();
  h.found();
  h.dialogs->saveAnswer = target;
  h.press(QStringLiteral("Save to a file…"));
  ASSERT_EQ(h.model.state(), ExporterState(state::Saved{target}));
  QApplication::processEvents();

  // This label varies by platform, so it is looked up and not spelled out.
  h.press(tavolin::exporter::words().showInFileManager);
  EXPECT_EQ(h.desktop->revealed, std::vector<QUrl>{target});
  h.press(QStringLiteral("Join Tavolin’s waitlist"));
  ASSERT_EQ(h.desktop->opened.size(), 1u);
  // Only the fragment and the scheme are pinned, which leaves the rest of the address free to
  // change.
  EXPECT_EQ(h.desktop->opened.front().fragment(), "join");
  EXPECT_EQ(h.desktop->opened.front().scheme(), "https");
  EXPECT_EQ(h.model.state(), ExporterState(state::Saved{target})) << "desktop actions leave the model alone";
}

// A title as the menu shows it: its mnemonic marker is not drawn ("&&" would be a literal ampersand).
QString shownTitle(QString title) {
  // Each match consumes the marker and the character after it, so "Cu&t" gives "Cut" and "A && B"
  // gives "A & B"; simply removing every "&" would lose the literal one.
  return title.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

TEST(MainMenu, StructureTitlesAndShortcuts) {
  const auto bar = MainMenu::make();
  QStringList seen;
  for (QAction* menu : bar->actions()) {
    seen << "[" + shownTitle(menu->text()) + "]";
    for (QAction* item : menu->menu()->actions()) {
      // An item without a shortcut still gets the joining space, hence the expected "About Tavolin
      // Exporter " with a space at its end. PortableText keeps the key names the same on every
      // platform and in every language.
      seen << (item->isSeparator()
                   ? QStringLiteral("---")
                   : shownTitle(item->text()) + " " + item->shortcut().toString(QKeySequence::PortableText));
    }
  }
  EXPECT_EQ(seen, (QStringList{"[Tavolin Exporter]", "About Tavolin Exporter ", "---",
                               "Hide Tavolin Exporter Ctrl+H", "---", "Quit Tavolin Exporter Ctrl+Q",
                               "[File]", "Close Ctrl+W", "[Edit]", "Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "---",
                               "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select all Ctrl+A"}));
}

TEST(MainMenu, StandardItemsActOnTheFocusedWidgetAndCloseClosesTheWindow) {
  QWidget window;
  auto* field = new QLineEdit(QStringLiteral("some text"), &window);
  const auto bar = MainMenu::make(&window);
  window.show();
  field->setFocus();
  // Starting with nothing selected, the later check of the selected text proves that "Select all"
  // did the selecting.
  field->deselect();
  // A widget holds the application's focus only while its window is active, and the menu's editing
  // items act on the focused widget.
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();

  const auto item = [&](const QString& title) -> QAction* {
    for (QAction* menu : bar->actions()) {
      for (QAction* action : menu->menu()->actions()) {
        if (shownTitle(action->text()) == title) return action;
      }
    }
    return nullptr;
  };
  // The steps depend on one another: Cut needs the selection, Undo needs the cut, and Redo needs
  // the undo. The text goes from "some text" to empty, back again, and to empty once more.
  item("Select all")->trigger();
  EXPECT_EQ(field->selectedText(), "some text");
  item("Cut")->trigger();
  EXPECT_EQ(field->text(), "");
  item("Undo")->trigger();
  EXPECT_EQ(field->text(), "some text");
  item("Redo")->trigger();
  EXPECT_EQ(field->text(), "");

  // Close comes last because it hides the window holding the field that the other items act on.
  item("Close")->trigger();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tavolin::exporter
