#include "exporter/app/main_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

#include "design_system/last_input.h"
#include "exporter/app/about_box.h"
#include "exporter/app/edit_items.h"

namespace tavolin::exporter {

namespace {

// The window an item acts on: the one given, or the active one.
QWidget* targetWindow(const QPointer<QWidget>& window) {
  return window ? window.data() : QApplication::activeWindow();
}

// Sends a standard editing command to the widget with keyboard focus, if it understands it.
void toFocusWidget(const char* slot) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return;
  const QByteArray signature = QByteArray(slot) + "()";
  if (focus->metaObject()->indexOfMethod(signature.constData()) >= 0) QMetaObject::invokeMethod(focus, slot);
}

QAction* addItem(QMenu& menu, const QString& title, const QKeySequence& shortcut, std::function<void()> act) {
  QAction* action = menu.addAction(title);
  action->setShortcut(shortcut);
  QObject::connect(action, &QAction::triggered, action, std::move(act));
  return action;
}

// The style of the bar and its menus: the bar's keyboard mode starts with a press and release of Alt alone,
// and the mnemonic letters are underlined only where the keyboard can use them, as on other Linux desktops,
// whatever the application's style says: on the bar while Alt is held and in its keyboard mode, and in the
// menus, and on the bar above them, when the keyboard opened them. The titles read as written otherwise.
class KeyboardMenuStyle : public QProxyStyle {
 public:
  explicit KeyboardMenuStyle(QMenuBar& bar) : bar_(&bar) {
    setParent(&bar);
    QApplication::instance()->installEventFilter(this);
    // Each title and item repaints itself only where the selection moves; when the letters come or go,
    // every one of them must be drawn anew at once.
    connect(&tavolin::design::LastInput::instance(), &tavolin::design::LastInput::changed, this,
            &KeyboardMenuStyle::repaintMnemonics);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    if (hint == SH_UnderlineShortcut) return showsMnemonics(widget) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

  // In keyboard mode the bar holds the focus, and its current title must show it: Fusion highlights a title
  // only while its menu is open, so the title is drawn as if it were.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && item->state.testFlag(State_Selected) &&
        widget != nullptr && widget->hasFocus()) {
      QStyleOptionMenuItem shown(*item);
      shown.state |= State_Sunken;
      QProxyStyle::drawControl(element, &shown, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 protected:
  // Alt held: the bar shows its letters until Alt is released (then the bar is in keyboard mode, if no other
  // key came between) or the pointer is used. Another key pressed with Alt down leaves them, as a mnemonic
  // may still follow.
  bool eventFilter(QObject* watched, QEvent* event) override {
    bool held = altHeld_;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        held = key->key() == Qt::Key_Alt || (altHeld_ && key->modifiers().testFlag(Qt::AltModifier));
        break;
      }
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) held = false;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::ApplicationDeactivate:
        held = false;
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // The bar entering or leaving keyboard mode.
        if (watched == bar_) repaintMnemonics();
        break;
      case QEvent::Show:
      case QEvent::Hide:
        // A menu of the bar opening or closing changes the bar's letters.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->style() == this)
          repaintMnemonics();
        break;
      default:
        break;
    }
    if (held != altHeld_) {
      altHeld_ = held;
      repaintMnemonics();
    }
    return QProxyStyle::eventFilter(watched, event);
  }

 private:
  bool showsMnemonics(const QWidget* widget) const {
    const bool keyboard = tavolin::design::LastInput::instance().wasKeyboard();
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
      // A title the pointer merely hovers is active too, but opens no menu.
      const QAction* active = bar->activeAction();
      const bool menuOpen = active != nullptr && active->menu() != nullptr && active->menu()->isVisible();
      return altHeld_ || bar->hasFocus() || (menuOpen && keyboard);
    }
    return qobject_cast<const QMenu*>(widget) != nullptr && keyboard;
  }

  // The whole bar and every open menu of it.
  void repaintMnemonics() {
    if (!bar_) return;
    bar_->update();
    for (QAction* title : bar_->actions()) {
      if (QMenu* menu = title->menu(); menu != nullptr && menu->isVisible()) menu->update();
    }
  }

  QPointer<QMenuBar> bar_;
  bool altHeld_ = false;
};

// The titles carry mnemonics ("&File"): Alt with the letter opens a menu, the letter alone picks an item.
QMenu* makeAppMenu(QMenuBar& bar) {
  QMenu* app = bar.addMenu(QStringLiteral("&Tavolin Exporter"));
  QAction* about = addItem(*app, QStringLiteral("&About Tavolin Exporter"), QKeySequence(),
                           [] { showAboutBox(QApplication::activeWindow()); });
  about->setMenuRole(QAction::AboutRole);
  app->addSeparator();
  addItem(*app, QStringLiteral("&Hide Tavolin Exporter"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
    if (QWidget* w = QApplication::activeWindow()) w->showMinimized();
  });
  app->addSeparator();
  QAction* quit = addItem(*app, QStringLiteral("&Quit Tavolin Exporter"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                          [] { QApplication::closeAllWindows(); });
  quit->setMenuRole(QAction::QuitRole);
  return app;
}

QMenu* makeEditMenu(QMenuBar& bar) {
  QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
  EditItems items{};
  items.undo = addItem(*edit, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                       [] { toFocusWidget("undo"); });
  items.redo = addItem(*edit, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       [] { toFocusWidget("redo"); });
  edit->addSeparator();
  items.cut = addItem(*edit, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                      [] { toFocusWidget("cut"); });
  items.copy = addItem(*edit, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                       [] { toFocusWidget("copy"); });
  items.paste = addItem(*edit, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                        [] { toFocusWidget("paste"); });
  items.selectAll = addItem(*edit, QStringLiteral("Select &all"), QKeySequence(Qt::CTRL | Qt::Key_A),
                            [] { toFocusWidget("selectAll"); });
  enableEditItemsByFocus(*edit, items);
  return edit;
}

}  // namespace

std::unique_ptr<QMenuBar> MainMenu::make(QWidget* window) {
  auto bar = std::make_unique<QMenuBar>();
  const QPointer<QWidget> target(window);
  makeAppMenu(*bar);

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  addItem(*file, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [target] {
    if (QWidget* w = targetWindow(target)) w->close();
  });
  makeEditMenu(*bar);

  // Menu items are reached through the bar; with the menu inside the window their shortcuts must work while
  // any of the window's widgets has focus.
  for (QAction* menu : bar->actions()) {
    for (QAction* item : menu->menu()->actions()) item->setShortcutContext(Qt::ApplicationShortcut);
  }

  // The keyboard's ways into the bar: F10 opens the first menu, Alt alone puts the bar in keyboard mode, and
  // Alt with a title's letter opens that menu.
  auto* style = new KeyboardMenuStyle(*bar);  // owned by the bar
  bar->setStyle(style);
  for (QAction* menu : bar->actions()) menu->menu()->setStyle(style);
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar.get());  // owned by the bar
  QObject::connect(f10, &QShortcut::activated, bar.get(), [menuBar = bar.get()] {
    if (!menuBar->actions().isEmpty()) menuBar->setActiveAction(menuBar->actions().constFirst());
  });
  return bar;
}

}  // namespace tavolin::exporter
