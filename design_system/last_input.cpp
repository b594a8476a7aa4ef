#include "design_system/last_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace tavolin::design {

LastInput& LastInput::instance() {
  // Owned by the application object, so it goes with it; a later application gets a watcher of its own.
  static QPointer<LastInput> watcher;
  if (!watcher) watcher = new LastInput(QCoreApplication::instance());
  return *watcher;
}

LastInput::LastInput(QObject* parent) : QObject(parent) {
  if (parent) parent->installEventFilter(this);
}

bool LastInput::eventFilter(QObject* watched, QEvent* event) {
  bool keyboard = keyboard_;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:  // a key press that a shortcut may take before any widget sees it
      keyboard = true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      keyboard = false;
      break;
    default:
      break;
  }
  if (keyboard != keyboard_) {
    // Told before the event is delivered, so that what it changes is drawn in the new mode.
    keyboard_ = keyboard;
    emit changed(keyboard_);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavolin::design
