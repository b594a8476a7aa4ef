// The window as a keyboard user meets it: where the focus goes after each state change and that its ring
// shows, the menu bar reached by F10, Alt and the titles' letters, and Edit items enabled only when the
// focused widget can act.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system/focus_ring.h"
#include "exporter/app/main_menu.h"
#include "exporter/platform/platform_words.h"
#include "exporter/view/exporter_view.h"
#include "exporter/widgets/button_styles.h"
#include "tests/exporter_app/window_harness.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

using test_support::Harness;

// Buttons are found by their exact text, so the ellipsis character and the curly apostrophe have
// to be the same ones the view uses.
const QString saveTitle = QStringLiteral("Save to a file…");
const QString chooseTitle = QStringLiteral("Choose Arc’s folder…");
// Filled in before main runs, so words() has to work without an application object. The text comes
// from the platform's words, so the expectations built on it hold on each platform.
const QString revealTitle = tavolin::exporter::words().showInFileManager;

// Shows the window and waits until it is active. QApplication::focusWidget() is null while no
// window of the application is active, so without this wait focusSeen() would report "the window"
// whatever the focus was. It returns void because the ASSERT macros return without a value.
void showActive(Harness& h) {
  QWidget* window = h.controller.window();
  window->show();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The two kinds of button each carry their own ring. Any other control gives null, which
// focusSeen() tells as "without ring".
tavolin::design::FocusRing* ringOf(QAbstractButton* control) {
  if (auto* button = qobject_cast<TavolinButton*>(control)) return button->focusRing();
  if (auto* link = qobject_cast<LinkButton*>(control)) return link->focusRing();
  return nullptr;
}

// Where the focus is, as a person would tell it: "<title> with ring", "<title> without ring" (focus the user
// cannot see), or "the window" when no control holds it.
QString focusSeen() {
  // Focus and visibility changes still in the queue are handled first, so the answer describes the
  // settled window.
  QApplication::processEvents();

  // The cast also gives null for a focus widget that is no button, such as the view or the menu
  // bar, so "the window" covers those as well as no focus at all.
  auto* control = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  if (control == nullptr) return QStringLiteral("the window");
  tavolin::design::FocusRing* ring = ringOf(control);
  // Both are needed: a ring can be switched on while it, or a parent, is hidden, and then the user
  // sees nothing.
  const bool shown = ring != nullptr && ring->isOn() && ring->isVisible();
  return control->text() + (shown ? QStringLiteral(" with ring") : QStringLiteral(" without ring"));
}

TEST(Focus, FollowsEachStateChangeAndShowsItsRingWhenTheKeyboardWasUsed) {
  QTemporaryDir dir;
  const QUrl target = QUrl::fromLocalFile(dir.filePath("Arc export.json"));
  struct Row {
    const char* name;
    bool keyboard;
    QString afterSave;
    QString afterTab;
  };
  // Both rows make the same save. From the keyboard the focus lands on the reveal button at once,
  // so the next Tab goes on to the waitlist link; with the mouse the focus stays with the window,
  // so the same Tab only gets as far as the reveal button.
  const Row rows[] = {
      {"saved from the keyboard", true, revealTitle + " with ring", "Join Tavolin’s waitlist with ring"},
      {"saved with the mouse", false, "the window", revealTitle + " with ring"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    showActive(h);
    // The user clicks into the window first: a state change then focuses no control.
    QTest::mouseClick(h.controller.window()->findChild<ExporterView*>(), Qt::LeftButton, {}, QPoint(5, 5));
    h.found();
    EXPECT_EQ(focusSeen(), "the window");
    h.dialogs->saveAnswer = target;
    if (row.keyboard) {
      QTest::keyClick(h.controller.window(), Qt::Key_Tab);
      ASSERT_EQ(focusSeen(), saveTitle + " with ring");
      // Space goes to the focused widget, not to the window, because it is the button that has to
      // act on it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
      h.press(saveTitle);
    }
    ASSERT_EQ(h.model.state(), ExporterState(state::Saved{target}));
    EXPECT_EQ(focusSeen(), row.afterSave);
    QTest::keyClick(h.controller.window(), Qt::Key_Tab);
    EXPECT_EQ(focusSeen(), row.afterTab);
  }
}

TEST(Focus, ReachesTheControlOfAStateThatArrivesAfterAKeyboardChoice) {
  Harness h;
  showActive(h);
  h.model.readUsualFolder();
  h.completeRead(ArcReadError::noData);
  QTest::keyClick(h.controller.window(), Qt::Key_Tab);
  ASSERT_EQ(focusSeen(), chooseTitle + " with ring");
  h.dialogs->folderAnswer = QUrl::fromLocalFile(QStringLiteral("/chosen/Arc copy/"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The answer is given during the key press, so the new state is already there when the press
  // returns.
  ASSERT_EQ(h.model.state(), ExporterState(state::Reading{}));
  // That the keyboard was used has to outlast this state without controls: it is why the save
  // button gets the focus and the ring once the read completes.
  EXPECT_EQ(focusSeen(), "the window") << "reading has no control";
  h.completeRead(ArcExport{1, 2, 3, "{}"});
  EXPECT_EQ(focusSeen(), saveTitle + " with ring");
  // Return acts on the focused button as Space does.
  h.dialogs->saveAnswer = std::nullopt;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(h.dialogs->saveRequests.size(), 1u);
}

TEST(Focus, AClickOnTheWindowTakesItFromAControl) {
  Harness h;
  showActive(h);
  h.found();
  QTest::keyClick(h.controller.window(), Qt::Key_Tab);
  ASSERT_EQ(focusSeen(), saveTitle + " with ring");
  auto* view = h.controller.window()->findChild<ExporterView*>();
  ASSERT_NE(view, nullptr);
  // The point near the view's corner is meant to hit no control, so the click counts as one on the
  // window itself.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(focusSeen(), "the window");
  QTest::keyClick(h.controller.window(), Qt::Key_Tab);
  EXPECT_EQ(focusSeen(), saveTitle + " with ring");
}

TEST(Focus, ComesBackFromTheMenuBarWithItsRing) {
  // release() gives up the unique_ptr's ownership and passes the bare pointer to the harness; the
  // test then finds the bar again as a child of the window.
  Harness h(MainMenu::make().release());
  showActive(h);
  h.found();
  QTest::keyClick(h.controller.window(), Qt::Key_Tab);
  ASSERT_EQ(focusSeen(), saveTitle + " with ring");
  auto* bar = h.controller.window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // Three pixels in from the title's corner lies its background, away from the letters, so the
  // sampled pixel shows the highlight fill.
  const QPoint titleCorner = bar->actionGeometry(bar->actions().constFirst()).topLeft() + QPoint(3, 3);
  // A key click is a press and a release with nothing between them, which for Alt is the tap that
  // enters keyboard mode.
  QTest::keyClick(h.controller.window(), Qt::Key_Alt, Qt::AltModifier);
  ASSERT_NE(bar->activeAction(), nullptr) << "Alt alone puts the menu bar in keyboard mode";
  // The bar holds the focus now, and shows where it is: its first title is highlighted.
  EXPECT_EQ(bar->grab().toImage().pixelColor(titleCorner), bar->palette().color(QPalette::Highlight));
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(focusSeen(), saveTitle + " with ring");
}

// The menu that is open now, by its title as shown.
QString openMenu() {
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // Titles carry an ampersand before their mnemonic letter. title() returns a copy, so taking the
  // ampersand out here turns "&File" into "File" without changing the menu.
  return menu == nullptr ? QStringLiteral("none") : menu->title().remove(u'&');
}

// Escape, as often as it takes to leave the menus and the bar's keyboard mode.
void closeMenus(QMenuBar& bar) {
  // The number of presses is bounded so that a menu which ignores Escape fails the assertions
  // below and does not loop forever. With a menu open from the bar, one press may close the menu
  // and another take the bar out of keyboard mode.
  for (int presses = 0; presses < 4 && (QApplication::activePopupWidget() || bar.activeAction()); ++presses) {
    // Looked up anew for each press, since the Escape before it may have closed the popup; once
    // none is left, the bar gets the key.
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup != nullptr ? popup : &bar, Qt::Key_Escape);
  }
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_EQ(bar.activeAction(), nullptr);
}

// The focus stays on the save button throughout, and only its ring comes and goes. Each row first
// shows the ring with Tab, hides it by using the mouse, then expects a single focus key to show it
// on the same button.
TEST(Focus, APointerHidesTheRingAndTheNextFocusKeyShowsIt) {
  struct Row {
    const char* name;
    std::function<void(Harness& h, QMenuBar& bar)> pointer;
    QString seen;  // after the pointer
    Qt::Key next;
  };
  const auto clickButton = [](Harness& h, QMenuBar&) {
    h.dialogs->saveAnswer = std::nullopt;
    h.press(saveTitle);
    // Proves that the click reached the button; otherwise a hidden ring would say nothing about
    // clicks on controls.
    ASSERT_EQ(h.dialogs->saveRequests.size(), 1u);
  };
  const auto menuByMouse = [](Harness&, QMenuBar& bar) {
    const QPoint title = bar.actionGeometry(bar.actions().constFirst()).center();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
    // Checked between the two clicks, because a first click that opened nothing would turn the
    // second into the one that opens the menu.
    ASSERT_EQ(openMenu(), "Tavolin Exporter");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, title);  // the title again closes its menu
    ASSERT_EQ(openMenu(), "none");
  };
  const Row rows[] = {
      {"a click on the button, then Tab", clickButton, saveTitle + " without ring", Qt::Key_Tab},
      {"a click on the button, then Right", clickButton, saveTitle + " without ring", Qt::Key_Right},
      {"a menu used with the mouse, then Down", menuByMouse, saveTitle + " without ring", Qt::Key_Down},
      {"a menu used with the mouse, then Tab", menuByMouse, saveTitle + " without ring", Qt::Key_Tab},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h(MainMenu::make().release());
    showActive(h);
    h.found();
    QWidget& window = *h.controller.window();
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(focusSeen(), saveTitle + " with ring");
    row.pointer(h, *window.findChild<QMenuBar*>());
    EXPECT_EQ(focusSeen(), row.seen);
    // Sent to the focused button, which has to see the key for its ring to return.
    QTest::keyClick(QApplication::focusWidget(), row.next);
    EXPECT_EQ(focusSeen(), saveTitle + " with ring");
  }
}

// Answers the next modal dialog with a key, as a person would close it, and reports its title.
class DialogCloser {
 public:
  // Has to be made before the step that opens the dialog. The timer looks every 20 ms and also
  // fires inside a modal dialog's own event loop, so the dialog gets its key even when the press
  // that opened it does not return until it closes.
  explicit DialogCloser(Qt::Key key) {
    QObject::connect(&timer_, &QTimer::timeout, [this, key] {
      QWidget* dialog = QApplication::activeModalWidget();
      // A title already stored means the dialog was answered: later ticks do nothing, so one
      // closer sends one key.
      if (dialog == nullptr || !title_.isEmpty()) return;
      // Read before the key is sent, because the dialog may be gone afterwards.
      title_ = dialog->windowTitle();
      QTest::keyClick(dialog, key);
    });
    timer_.start(20);
  }
  // The title of the dialog closed, once it has been.
  QString closed() {
    // Waits for both halves, the stored title and no modal widget left, since the key can be sent
    // before the dialog has closed. After a timeout the title is still returned, empty if no
    // dialog came, and the caller's comparison fails too.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !title_.isEmpty() && !QApplication::activeModalWidget(); }, 5000));
    return title_;
  }

 private:
  // The timer's callback holds a pointer to this object. As a member the timer is destroyed with
  // it, so no tick can arrive later.
  QTimer timer_;
  QString title_;
};

TEST(Focus, ComesBackWithItsRingAfterEveryMenuAndDialogClosedByTheKeyboard) {
  struct Row {
    const char* name;
    bool focusFromKeyboard;  // else the focus was given by code, unseen until the keyboard is used
    std::function<void(QWidget& window, QMenuBar& bar)> steps;
  };
  // Builds a step for one closing key. The inner function copies the key, since it runs long after
  // this call has returned.
  const auto throughAbout = [](Qt::Key closingKey) {
    return [closingKey](QWidget& window, QMenuBar&) {
      DialogCloser closer(closingKey);
      QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
      ASSERT_EQ(openMenu(), "Tavolin Exporter");
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
      EXPECT_EQ(closer.closed(), "About Tavolin Exporter");
      // The desktop hands activation back to the window the dialog belonged to.
      QApplication::setActiveWindow(&window);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    };
  };
  // F10 opens the first menu, Right moves to File, Down goes into its items, and Left returns to
  // the first menu. The popup is asked for before every key, because the arrows change which menu
  // is open.
  const auto f10AndArrows = [](QWidget& window, QMenuBar& bar) {
    QTest::keyClick(&window, Qt::Key_F10);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    ASSERT_EQ(openMenu(), "Tavolin Exporter");
    closeMenus(bar);
  };
  const auto altLetter = [](QWidget& window, QMenuBar& bar) {
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(openMenu(), "File");
    closeMenus(bar);
  };
  // Alt alone opens no menu, so Right goes to the bar and moves only its highlight; the Escape
  // that follows has keyboard mode to leave but no popup to close.
  const auto altAlone = [](QWidget& window, QMenuBar& bar) {
    QTest::keyClick(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(&bar, Qt::Key_Right);
    closeMenus(bar);
  };
  const Row rows[] = {
      {"F10, arrows, Escape", true, f10AndArrows},
      {"Alt+F, Escape", true, altLetter},
      {"Alt, Right, Escape", true, altAlone},
      {"About, closed with Escape", true, throughAbout(Qt::Key_Escape)},
      {"About, closed with Return", true, throughAbout(Qt::Key_Return)},
      {"focus unseen, then F10, arrows, Escape", false, f10AndArrows},
      {"focus unseen, then About, closed with Escape", false, throughAbout(Qt::Key_Escape)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h(MainMenu::make().release());
    showActive(h);
    h.found();
    QWidget& window = *h.controller.window();
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    if (row.focusFromKeyboard) {
      QTest::keyClick(&window, Qt::Key_Tab);
      ASSERT_EQ(focusSeen(), saveTitle + " with ring");
    } else {
      // A click on the window takes the focus, and code gives it back, as no view of ours does today.
      QTest::mouseClick(window.findChild<ExporterView*>(), Qt::LeftButton, {}, QPoint(5, 5));
      // This focus reason is not a keyboard one such as Tab, so the button takes the focus without
      // showing its ring. That is the starting point of the rows whose focus is unseen.
      h.button(saveTitle)->setFocus(Qt::OtherFocusReason);
      ASSERT_EQ(focusSeen(), saveTitle + " without ring");
    }
    row.steps(window, *bar);
    // The ring is expected even where it was hidden at the start, because using the menus by
    // keyboard counts as keyboard use.
    EXPECT_EQ(focusSeen(), saveTitle + " with ring");
    // And the ring keeps to the focus: Tab moves both on.
    QTest::keyClick(&window, Qt::Key_Tab);
    // The next control is left open on purpose of the check: it fails only if the save button
    // keeps the focus while its ring is gone.
    EXPECT_NE(focusSeen(), saveTitle + " without ring");
  }
}

// A finished read normally gives its new button the focus. Here the user is in the menu at that
// moment, so the button has to wait: the keys stay with the menu, and the focus moves to the
// button, ring included, once the menu is left.
TEST(Focus, AReadEndingWhileTheMenuHasTheKeysLeavesThemThere) {
  struct Row {
    const char* name;
    std::function<void(QWidget& window, QMenuBar& bar)> enter;
    std::function<void(QMenuBar& bar)> stillThere;  // the keys still work where the user put them
  };
  const Row rows[] = {
      {"F10", [](QWidget& window, QMenuBar&) { QTest::keyClick(&window, Qt::Key_F10); },
       [](QMenuBar&) {
         ASSERT_EQ(openMenu(), "Tavolin Exporter");
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
         EXPECT_EQ(openMenu(), "File");
       }},
      {"Alt tapped",
       [](QWidget& window, QMenuBar&) { QTest::keyClick(&window, Qt::Key_Alt, Qt::AltModifier); },
       [](QMenuBar& bar) {
         ASSERT_TRUE(bar.hasFocus()) << "the bar is still in keyboard mode";
         QTest::keyClick(&bar, Qt::Key_Right);
         // The tap highlights the first title, at index 0, so one Right has to arrive at index 1.
         EXPECT_EQ(bar.activeAction(), bar.actions().at(1));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h(MainMenu::make().release());
    showActive(h);
    QWidget& window = *h.controller.window();
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The order matters: the read starts first, the menu is entered while it runs, and only then
    // does it complete.
    h.model.readUsualFolder();
    row.enter(window, *bar);
    h.completeRead(ArcExport{1, 2, 3, "{}"});
    QApplication::processEvents();
    auto* save = qobject_cast<TavolinButton*>(h.button(saveTitle));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->focusRing()->isVisible()) << "no ring while the menu has the keys";
    row.stillThere(*bar);
    closeMenus(*bar);
    EXPECT_EQ(focusSeen(), saveTitle + " with ring") << "the keys come back to the new state's control";
  }
}

TEST(MainMenu, TheKeyboardOpensEveryMenu) {
  Harness h(MainMenu::make().release());
  showActive(h);
  QWidget* window = h.controller.window();
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);

  QTest::keyClick(window, Qt::Key_F10);
  EXPECT_EQ(openMenu(), "Tavolin Exporter");
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
  EXPECT_EQ(openMenu(), "File") << "arrows move along the bar";
  closeMenus(*bar);

  struct Row {
    Qt::Key letter;
    const char* menu;
  };
  for (const Row& row :
       {Row{Qt::Key_T, "Tavolin Exporter"}, Row{Qt::Key_F, "File"}, Row{Qt::Key_E, "Edit"}}) {
    SCOPED_TRACE(row.menu);
    // Every round needs the bar at rest, which is why each one ends by closing its menus: with a
    // menu open, the letter would go to that menu.
    QTest::keyClick(window, row.letter, Qt::AltModifier);
    EXPECT_EQ(openMenu(), row.menu);
    closeMenus(*bar);
  }

  // Unlike F10, the tap only highlights the first title; it takes Down to open the menu beneath
  // it.
  QTest::keyClick(window, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(bar->activeAction(), bar->actions().constFirst());
  QTest::keyClick(bar, Qt::Key_Down);
  EXPECT_EQ(openMenu(), "Tavolin Exporter") << "Alt, then Down opens the first menu";
  closeMenus(*bar);
}

TEST(MainMenu, AboutIsReachedFromTheKeyboard) {
  Harness h(MainMenu::make().release());
  showActive(h);
  QWidget* window = h.controller.window();
  QString shownTitle;
  QTimer closer;
  // Started before the keys are sent, so that the box is also accepted if it runs its own event
  // loop inside the key press.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownTitle = box->windowTitle();
      box->accept();
    }
  });
  closer.start(20);
  QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
  ASSERT_EQ(openMenu(), "Tavolin Exporter");
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);  // the item's letter
  // The box may open only after the key press has returned, so the title is waited for, up to five
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shownTitle.isEmpty(); }, 5000));
  EXPECT_EQ(shownTitle, "About Tavolin Exporter");
}

// The bar's title "File" as drawn now, away from the first title, which keyboard mode highlights.
QImage fileTitle(QMenuBar& bar) {
  QApplication::processEvents();
  return bar.grab(bar.actionGeometry(bar.actions().at(1))).toImage();
}

// The last item of a menu as drawn now, away from the first item, which opening by keyboard makes current.
QImage lastItem(QMenu& menu) {
  QApplication::processEvents();
  return menu.grab(menu.actionGeometry(menu.actions().constLast())).toImage();
}

// Underlines are recognised by comparing pictures: one title is drawn at rest, then in each mode,
// and any difference counts as the letter being shown. The pictures avoid the title and the item
// that get highlighted, since a highlight would change them as well.
TEST(MainMenu, MnemonicLettersAreUnderlinedWhereTheKeyboardCanUseThem) {
  Harness h(MainMenu::make().release());
  showActive(h);
  QWidget* window = h.controller.window();
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(window->findChild<ExporterView*>(), Qt::LeftButton, {}, QPoint(5, 5));
  const QImage plain = fileTitle(*bar);

  // Press and release are sent apart, so the title can be drawn while Alt is still down.
  QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_NE(fileTitle(*bar), plain) << "Alt held shows the letters";
  QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
  ASSERT_TRUE(bar->hasFocus()) << "keyboard mode";
  const QImage underlined = fileTitle(*bar);
  EXPECT_NE(underlined, plain) << "keyboard mode shows the letters";
  closeMenus(*bar);
  EXPECT_EQ(fileTitle(*bar), plain) << "leaving keyboard mode hides them";

  // The Edit menu opened with the mouse, then with its letter: only the second shows the letters, on its
  // items and on the bar above it.
  QMenu* edit = bar->actions().constLast()->menu();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().constLast()).center());
  ASSERT_EQ(openMenu(), "Edit");
  // Taken while the menu is open by mouse, as the picture without letters that the keyboard
  // opening is compared with.
  const QImage plainItem = lastItem(*edit);
  EXPECT_EQ(fileTitle(*bar), plain);
  edit->close();
  closeMenus(*bar);
  QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(openMenu(), "Edit");
  EXPECT_NE(lastItem(*edit), plainItem);
  // Equal to the picture from keyboard mode, so the bar shows its letters while a menu opened by
  // letter is down.
  EXPECT_EQ(fileTitle(*bar), underlined);
  closeMenus(*bar);
}

// What the screen shows of `area` of `widget` now: the pixels painted into its window so far. QWidget::grab
// paints afresh, so it shows what a repaint would draw, not what is on screen.
QImage onScreen(QWidget& widget, const QRect& area) {
  QApplication::processEvents();
  QWidget* window = widget.window();
  // grabWindow() counts from the window's corner, so the area is first mapped from the widget to
  // its window. A menu is a window of its own, and there the mapping changes nothing.
  const QRect shown(widget.mapTo(window, area.topLeft()), area.size());
  return window->screen()
      ->grabWindow(window->winId(), shown.x(), shown.y(), shown.width(), shown.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Uses the same pixel format as onScreen(), so that the two pictures can be compared directly.
QImage painted(QWidget& widget, const QRect& area) {
  return widget.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Each title of the bar, or each item of a menu, as drawn afresh now.
std::vector<QImage> eachPainted(QWidget& widget, const QList<QAction*>& actions) {
  std::vector<QImage> images;
  for (QAction* action : actions) {
    // Separators give no picture, so positions in the result count only the other actions.
    if (action->isSeparator()) continue;
    // QMenuBar and QMenu each declare actionGeometry() themselves and their common base QWidget
    // has none, so the widget's real type decides which one to call. Any widget passed in has to
    // be one of the two.
    const QRect area = qobject_cast<QMenuBar*>(&widget)
                           ? static_cast<QMenuBar&>(widget).actionGeometry(action)
                           : static_cast<QMenu&>(widget).actionGeometry(action);
    images.push_back(painted(widget, area));
  }
  return images;
}

// For each title or item: whether the screen shows it as a fresh paint does, and whether that differs from
// `plain` (its letters are underlined, or it is highlighted).
void expectEachShownAndChanged(QWidget& widget, const QList<QAction*>& actions,
                               const std::vector<QImage>& plain) {
  const std::vector<QImage> now = eachPainted(widget, actions);
  // Must be fatal: the loop below reads both vectors by the same index, and a shorter `plain`
  // would be read past its end.
  ASSERT_EQ(now.size(), plain.size());
  // Moves on only for actions that are drawn. With an item, a separator and another item, the
  // second item is action 2 but picture 1.
  size_t i = 0;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    SCOPED_TRACE(action->text().toStdString());
    const QRect area = qobject_cast<QMenuBar*>(&widget)
                           ? static_cast<QMenuBar&>(widget).actionGeometry(action)
                           : static_cast<QMenu&>(widget).actionGeometry(action);
    // A difference here means the widget's state changed but this area was not repainted, so the
    // user would still be looking at the old picture.
    EXPECT_EQ(onScreen(widget, area), now[i]) << "the screen shows what a repaint would draw";
    EXPECT_NE(now[i], plain[i]) << "its letter is underlined";
    ++i;
  }
}

TEST(MainMenu, KeyboardModeUnderlinesEveryLetterOnScreenAtOnce) {
  struct Row {
    const char* name;
    std::function<void(QWidget& window, QMenuBar& bar)> steps;
  };
  const Row bars[] = {
      {"F10", [](QWidget& window, QMenuBar&) { QTest::keyClick(&window, Qt::Key_F10); }},
      {"Alt tapped",
       [](QWidget& window, QMenuBar&) { QTest::keyClick(&window, Qt::Key_Alt, Qt::AltModifier); }},
  };
  for (const Row& row : bars) {
    SCOPED_TRACE(row.name);
    Harness h(MainMenu::make().release());
    showActive(h);
    QWidget& window = *h.controller.window();
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(window.findChild<ExporterView*>(), Qt::LeftButton, {}, QPoint(5, 5));
    // Drawn after the click on the view and before the steps, so it shows the bar at rest, without
    // letters or highlight.
    const std::vector<QImage> plain = eachPainted(*bar, bar->actions());
    row.steps(window, *bar);
    expectEachShownAndChanged(*bar, bar->actions(), plain);
    closeMenus(*bar);
  }
  {
    SCOPED_TRACE("a menu opened with the mouse, then Down");
    Harness h(MainMenu::make().release());
    showActive(h);
    QWidget& window = *h.controller.window();
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* app = bar->actions().constFirst()->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().constFirst()).center());
    ASSERT_EQ(openMenu(), "Tavolin Exporter");
    // The menu is already open here, by mouse, so the only change left to detect is what the Down
    // key brings.
    const std::vector<QImage> plain = eachPainted(*app, app->actions());
    QTest::keyClick(app, Qt::Key_Down);
    expectEachShownAndChanged(*app, app->actions(), plain);
    closeMenus(*bar);
  }
}

TEST(MainMenu, AKeyWithAltHeldKeepsTheLettersUntilAltIsReleased) {
  Harness h(MainMenu::make().release());
  showActive(h);
  QWidget* window = h.controller.window();
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(window->findChild<ExporterView*>(), Qt::LeftButton, {}, QPoint(5, 5));
  const QImage plain = fileTitle(*bar);
  QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
  const QImage underlined = fileTitle(*bar);
  ASSERT_NE(underlined, plain);
  // A key that is no title's letter, pressed and released while Alt stays down.
  QTest::simulateEvent(window, true, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), false);
  QTest::simulateEvent(window, false, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), false);
  EXPECT_EQ(fileTitle(*bar), underlined) << "Alt is still down";
  EXPECT_EQ(openMenu(), "none");
  QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
  // The release alone does not make a tap: the letter pressed in between has to cancel it, or
  // every unused Alt combination would move the keys into the menu bar.
  EXPECT_FALSE(bar->hasFocus()) << "Alt with another key is no tap: the bar stays out of keyboard mode";
  EXPECT_EQ(fileTitle(*bar), plain);
}

TEST(MainMenu, MnemonicsAreOneLetterOfEachTitleAndUniqueWithinEachMenu) {
  const auto bar = MainMenu::make();
  QStringList menuLetters;
  for (QAction* menu : bar->actions()) {
    // Gives the shortcut for the letter after the ampersand, so "&File" becomes "Alt+F", and an
    // empty string for a text without one. The portable form does not vary with the platform or
    // language.
    menuLetters << QKeySequence::mnemonic(menu->text()).toString(QKeySequence::PortableText);
    // Starts empty for each menu, so a letter may come back in another menu but not within the
    // same one.
    QStringList itemLetters;
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      const QString letter = QKeySequence::mnemonic(item->text()).toString(QKeySequence::PortableText);
      EXPECT_FALSE(letter.isEmpty()) << item->text().toStdString();
      EXPECT_FALSE(itemLetters.contains(letter)) << item->text().toStdString();
      itemLetters << letter;
    }
  }
  EXPECT_EQ(menuLetters, (QStringList{"Alt+T", "Alt+F", "Alt+E"}));
}

// Which Edit items are enabled, in menu order.
QString enabledEditItems(QMenuBar& bar) {
  // Reads the last menu of the bar, which has to be Edit. The names are joined into one string, so
  // a row states both which items are enabled and their order.
  QStringList enabled;
  for (QAction* item : bar.actions().constLast()->menu()->actions()) {
    if (!item->isSeparator() && item->isEnabled()) enabled << item->text().remove(u'&');
  }
  return enabled.join(u", ");
}

TEST(MainMenu, EditItemsAreEnabledOnlyWhenTheFocusedWidgetCanAct) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(&window);
  auto* readOnly = new QLineEdit(QStringLiteral("fixed"), &window);
  readOnly->setReadOnly(true);
  auto* password = new QLineEdit(QStringLiteral("secret"), &window);
  // A field that hides its text does not let it be copied, so Cut and Copy have to stay disabled
  // despite the selection.
  password->setEchoMode(QLineEdit::Password);
  auto* button = new QPushButton(QStringLiteral("Button"), &window);
  for (QWidget* w : std::initializer_list<QWidget*>{field, readOnly, password, button}) layout->addWidget(w);
  // Declared after the window and so destroyed before it; a child that goes first leaves its
  // parent's list and is not deleted twice.
  const auto bar = MainMenu::make(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  struct Row {
    const char* name;
    std::function<void()> step;
    QString enabled;
  };
  // The rows form one sequence, each starting from the clipboard, text and focus the row before
  // left, so they cannot be reordered. For example "undone" needs the typed "abc": undoing it
  // empties the field, which leaves Redo and, with "pasted" still on the clipboard, Paste, but
  // nothing to select.
  const Row rows[] = {
      {"a button", [&] { button->setFocus(); }, ""},
      {"an empty field, nothing to paste",
       [&] {
         // The clipboard outlives single tests, so it is emptied for Paste to start out disabled.
         QGuiApplication::clipboard()->clear();
         field->setFocus();
       },
       ""},
      {"something to paste", [&] { QGuiApplication::clipboard()->setText(QStringLiteral("pasted")); },
       "Paste"},
      {"text typed", [&] { QTest::keyClicks(field, QStringLiteral("abc")); }, "Undo, Paste, Select all"},
      {"all selected", [&] { field->selectAll(); }, "Undo, Cut, Copy, Paste, Select all"},
      {"undone", [&] { field->undo(); }, "Redo, Paste"},
      {"read-only with a selection",
       [&] {
         readOnly->setFocus();
         readOnly->selectAll();
       },
       "Copy, Select all"},
      {"a password with a selection",
       [&] {
         password->setFocus();
         password->selectAll();
       },
       "Paste, Select all"},
      {"back to the button", [&] { button->setFocus(); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.step();
    // Lets events queued by the step, such as those for focus and clipboard, be handled before the
    // items are read.
    QApplication::processEvents();
    EXPECT_EQ(enabledEditItems(*bar), row.enabled);
  }
}

}  // namespace
}  // namespace tavolin::exporter
