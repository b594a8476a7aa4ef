/*
 * Matches the six edit actions to what the focused widget can do. A follower object, a child of
 * the menu, remembers the focused widget and listens to that widget's signals. Focus, text,
 * selection, clipboard and menu-opening signals all lead to one update, which works out the
 * abilities afresh and enables or disables the actions. No ability is stored between updates, so a
 * signal only says that something may have changed.
 */
#include "exporter/app/edit_items.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <vector>

namespace tavolin::exporter {
namespace {

// The returns below fill these fields by position, so their order must match; a default value
// means nothing can be done.
struct Abilities {
  bool undo = false;
  bool redo = false;
  bool cut = false;
  bool copy = false;
  bool paste = false;
  bool selectAll = false;
};

bool clipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

// What the widget can do now. Only text fields edit; every other widget (the window's buttons among them)
// can do none of it.
Abilities abilitiesOf(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
    const bool editable = !line->isReadOnly();
    // A password's text never leaves the field.
    const bool copyable = line->echoMode() == QLineEdit::Normal && line->hasSelectedText();
    // A read-only field with "abc" selected gets only copy and select all.
    return {editable && line->isUndoAvailable(),
            editable && line->isRedoAvailable(),
            editable && copyable,
            copyable,
            editable && clipboardHasText(),
            !line->text().isEmpty()};
  }
  // QTextEdit and QPlainTextEdit are unrelated classes with the same kind of document, so the
  // caller passes in what must be asked of the widget itself.
  const auto fromDocument = [](bool editable, const QTextDocument& document, bool selected, bool canPaste) {
    return Abilities{editable && document.isUndoAvailable(),
                     editable && document.isRedoAvailable(),
                     editable && selected,
                     selected,
                     editable && canPaste,
                     !document.isEmpty()};
  };
  if (const auto* text = qobject_cast<const QTextEdit*>(widget))
    return fromDocument(!text->isReadOnly(), *text->document(), text->textCursor().hasSelection(),
                        text->canPaste());
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
    return fromDocument(!plain->isReadOnly(), *plain->document(), plain->textCursor().hasSelection(),
                        plain->canPaste());
  return {};
}

class EditItemsFollower : public QObject {
 public:
  // focusChanged reports only later moves, so the constructor ends by following the widget that
  // has focus already.
  EditItemsFollower(QMenu& menu, const EditItems& items) : QObject(&menu), items_(items) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditItemsFollower::update);
    // Catches changes that no followed signal reports, such as a field becoming read-only.
    connect(&menu, &QMenu::aboutToShow, this, &EditItemsFollower::update);
    follow(QApplication::focusWidget());
  }

 private:
  void follow(QWidget* widget) {
    // Without this, a field that regains focus would be connected twice, and fields left behind
    // would still trigger updates.
    for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
    connections_.clear();
    focused_ = widget;
    const auto on = [this](const auto* sender, auto signal) {
      connections_.push_back(connect(sender, signal, this, &EditItemsFollower::update));
    };
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
      // QLineEdit has no undo or redo signals, so its text changes stand in for them.
      on(line, &QLineEdit::textChanged);
      on(line, &QLineEdit::selectionChanged);
    } else if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
      on(text, &QTextEdit::textChanged);
      on(text, &QTextEdit::selectionChanged);
      on(text, &QTextEdit::undoAvailable);
      on(text, &QTextEdit::redoAvailable);
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
      on(plain, &QPlainTextEdit::textChanged);
      on(plain, &QPlainTextEdit::selectionChanged);
      on(plain, &QPlainTextEdit::undoAvailable);
      on(plain, &QPlainTextEdit::redoAvailable);
    }
    update();
  }

  void update() {
    // With no focused widget this passes null, the casts fail and all six items are disabled.
    const Abilities can = abilitiesOf(focused_.data());
    items_.undo->setEnabled(can.undo);
    items_.redo->setEnabled(can.redo);
    items_.cut->setEnabled(can.cut);
    items_.copy->setEnabled(can.copy);
    items_.paste->setEnabled(can.paste);
    items_.selectAll->setEnabled(can.selectAll);
  }

  // A copy of the pointers, used without null checks: all six actions must be set and outlive the
  // follower.
  EditItems items_;
  // Turns null if the widget is destroyed, so a later clipboard change does not reach a dangling
  // pointer.
  QPointer<QWidget> focused_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace

void enableEditItemsByFocus(QMenu& menu, const EditItems& items) {
  new EditItemsFollower(menu, items);  // owned by the menu
}

}  // namespace tavolin::exporter
