#pragma once
// Whether the user's last input to the application came from the keyboard or from a pointer, so that focus
// moved by the application after a state change shows its ring exactly when the user is working with keys.

#include <QObject>

namespace tavolin::design {

class LastInput : public QObject {
  Q_OBJECT

 public:
  // The one watcher of the process, created on first use as a child of the application object; it hears
  // every input from then on. Focus rings create it, so it watches from the first window on.
  static LastInput& instance();

  // A key press came after the last pointer press (mouse button, touch or tablet); false before any input.
  bool wasKeyboard() const { return keyboard_; }

 signals:
  // The user went from the pointer to the keyboard or back: whatever shows only to one of them (the focus
  // ring, the mnemonic letters) is to be redrawn whole, not only where the input landed.
  void changed(bool keyboard);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit LastInput(QObject* parent);

  bool keyboard_ = false;
};

}  // namespace tavolin::design
