#pragma once
// The keyboard focus ring of a control: a 2-pixel band in the `focus` colour lying 4 to 2 pixels outside the
// host's edge, its corners concentric with the host's (radius host radius + 4, or 0 for a square host). It is
// a QFocusFrame child of the host's window, stacked above the host, so it is drawn outside the host's bounds,
// never changes the host's size or layout, follows the host when it moves, and lets every click through.
//
// It shows while the host holds focus that came from the keyboard (Tab, Backtab, a shortcut), and again when
// the window is re-activated with such focus, or comes back from a menu or the menu bar with it; focus from
// a click or from code shows no ring, unless the code gives it as keyboard focus (takeKeyboardFocus). Focus
// that comes back after a menu, the menu bar or another window of the application shows it exactly when that
// was left with the keyboard, however the focus came before; focus that comes back from another application
// shows it as it left. Using the pointer anywhere in the application hides it (the focus stays), as native
// controls do; Tab, Backtab or an arrow key pressed on the host shows it again, even where the host is the
// window's only control and keeps the focus. Keyboard focus given while the menu bar or one of its menus has
// the keys waits until they are given back. The host's own drawing stays unaffected: dimming a pressed host
// never dims its ring.

#include <QFocusFrame>
#include <QPointer>

namespace tavolin::design {

class FocusRing : public QFocusFrame {
  Q_OBJECT

 public:
  static constexpr int gap = 4;    // from the host's edge to the ring's outer edge
  static constexpr int width = 2;  // the band, drawn inward from that outer edge

  // Created as the host's child; attaches to the host's window as soon as the host has a parent, and goes
  // away with the host.
  FocusRing(QWidget* host, qreal hostRadius);

  QWidget* host() const { return host_.data(); }
  qreal hostRadius() const { return hostRadius_; }
  void setHostRadius(qreal radius);
  // How far the host's drawing reaches beyond its edge on each side (a text's glyphs may): the ring keeps its
  // gap from that instead of from the edge.
  void setOverhang(int horizontal, int vertical);
  // The ring's own corner radius: hostRadius + gap when hostRadius > 0, else 0.
  qreal ringRadius() const;
  // Whether the host holds keyboard focus, i.e. whether the ring is meant to show.
  bool isOn() const { return on_; }
  // Gives the host focus as the keyboard would, ring included: at once in the active window, when the host's
  // window is next activated, or when the menu bar or its menu that has the keys now gives them back.
  void takeKeyboardFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void attach();
  void setOn(bool on);
  void showIfOn();
  void takeFocusAfterMenu();

  QPointer<QWidget> host_;
  qreal hostRadius_;
  bool on_ = false;
  bool keyboardFocusKept_ =
      false;  // focus left only with the window or to a popup, and comes back by keyboard
  bool leftForOwnWindow_ = false;  // focus left for a menu, the menu bar or another window of the application
  bool keyboardFocusGiven_ = false;    // takeKeyboardFocus waits for the window or the menu
  QMetaObject::Connection menuWatch_;  // while takeKeyboardFocus waits for the menu
};

}  // namespace tavolin::design
