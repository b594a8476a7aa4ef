#include "design_system/focus_ring.h"

#include "design_system/continuous_corners.h"
#include "design_system/last_input.h"
#include "design_system/tokens.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>

namespace tavolin::design {
namespace {

// QFocusFrame asks its own style where to sit: `gap` pixels around the host, above it, and unmasked, because
// the ring paints its band itself and leaves the rest of the frame transparent.
class RingStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_FocusFrameHMargin) return FocusRing::gap + horizontalOverhang;
    if (metric == PM_FocusFrameVMargin) return FocusRing::gap + verticalOverhang;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_FocusFrame_AboveWidget) return 1;
    if (hint == SH_FocusFrame_Mask) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

  int horizontalOverhang = 0;
  int verticalOverhang = 0;
};

bool fromKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

// Focus that leaves with the window, to a menu or to the menu bar comes back with the same reason it had.
bool onlyInterrupted(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
         reason == Qt::MenuBarFocusReason;
}

// Tab, Backtab and the arrows, the keys that move focus: without Control or Alt, which widgets keep for
// themselves.
bool isFocusKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    default:
      return false;
  }
}

// The menu bar in keyboard mode, or a menu open: keys go there, and focus moved under them would take the
// bar out of keyboard mode or show a ring the keys cannot reach.
bool menuHoldsKeys() {
  if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr) return true;
  // A bar that leaves keyboard mode gives the focus back only where some widget had it before; otherwise
  // it keeps the focus with no title current, and the keys are free again.
  const auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
  return bar != nullptr && bar->activeAction() != nullptr;
}

}  // namespace

FocusRing::FocusRing(QWidget* host, qreal hostRadius)
    : QFocusFrame(host), host_(host), hostRadius_(hostRadius) {
  auto* style = new RingStyle;
  style->setParent(this);
  setStyle(style);
  hide();
  // Watches focus and parent changes from the start; QFocusFrame adds its own watching once attached.
  host->installEventFilter(this);
  LastInput::instance();  // so that whoever moves focus later knows how the user works
  connect(&AppearanceMonitor::instance(), &AppearanceMonitor::changed, this, qOverload<>(&QWidget::update));
  // The pointer in use hides the ring and leaves the focus where it is; the next focus key shows it again.
  connect(&LastInput::instance(), &LastInput::changed, this, [this](bool keyboard) {
    if (keyboard) return;
    setOn(false);
    showIfOn();
  });
  attach();
}

void FocusRing::setOverhang(int horizontal, int vertical) {
  auto* ringStyle = static_cast<RingStyle*>(style());
  if (ringStyle->horizontalOverhang == horizontal && ringStyle->verticalOverhang == vertical) return;
  ringStyle->horizontalOverhang = horizontal;
  ringStyle->verticalOverhang = vertical;
  // QFocusFrame takes its margins when it is given its widget.
  if (widget() != nullptr) {
    setWidget(nullptr);
    attach();
  }
}

void FocusRing::setHostRadius(qreal radius) {
  if (radius == hostRadius_) return;
  hostRadius_ = radius;
  update();
}

qreal FocusRing::ringRadius() const {
  return hostRadius_ > 0 ? hostRadius_ + gap : 0;
}

void FocusRing::takeKeyboardFocus() {
  if (!host_) return;
  if (menuHoldsKeys()) {
    // F10 or Alt pressed while the window changed: the keys stay where the user put them.
    if (!menuWatch_) {
      // Looked at after each focus change, key and click, once the menu has settled: a menu closed by
      // Escape hands the keys to the bar at once, and the bar leaves keyboard mode without a focus change.
      menuWatch_ = connect(qApp, &QApplication::focusChanged, this, &FocusRing::takeFocusAfterMenu,
                           Qt::QueuedConnection);
      qApp->installEventFilter(this);
    }
    return;
  }
  if (host_->hasFocus()) {
    setOn(true);
    showIfOn();
    return;
  }
  // In a window that is not active (a dialog is still closing) the focus arrives only when the window is
  // activated again, and with that reason: it counts as keyboard focus then, like focus that left with the
  // window.
  keyboardFocusGiven_ = true;
  host_->setFocus(Qt::TabFocusReason);
}

void FocusRing::takeFocusAfterMenu() {
  if (!menuWatch_ || menuHoldsKeys()) return;
  disconnect(menuWatch_);
  menuWatch_ = {};
  qApp->removeEventFilter(this);
  // A menu closed with the pointer leaves the focus where the click put it.
  if (!host_ || !host_->isVisible() || !LastInput::instance().wasKeyboard()) return;
  keyboardFocusGiven_ = true;
  host_->setFocus(Qt::MenuBarFocusReason);
}

void FocusRing::attach() {
  // QFocusFrame needs a host inside a window; until then the ring waits for the host's ParentChange.
  if (!host_ || host_->isWindow() || !host_->parentWidget()) return;
  setWidget(host_);
  showIfOn();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the application only while keyboard focus waits for the menu: every widget's events pass.
  if (menuWatch_ && (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
    QMetaObject::invokeMethod(this, &FocusRing::takeFocusAfterMenu, Qt::QueuedConnection);
  const bool filtered = QFocusFrame::eventFilter(watched, event);
  if (watched == host_) {
    switch (event->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Back from a menu or a dialog of this application, the focus shows where it is exactly when the user
        // left that with the keyboard, however it got here before; back from another application, whose
        // input this one never sees, it shows as it left.
        const bool back = onlyInterrupted(reason) &&
                          (keyboardFocusGiven_ ||
                           (leftForOwnWindow_ ? LastInput::instance().wasKeyboard() : keyboardFocusKept_));
        setOn(fromKeyboard(reason) || back);
        keyboardFocusKept_ = false;
        leftForOwnWindow_ = false;
        keyboardFocusGiven_ = false;
        break;
      }
      case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (onlyInterrupted(reason)) {
          // Opening a menu from the bar sends the host a FocusOut of its own before the bar takes the
          // focus with another: what the first one kept, the second keeps too.
          keyboardFocusKept_ = keyboardFocusKept_ || on_;
          const QWidget* active = QApplication::activeWindow();
          leftForOwnWindow_ = leftForOwnWindow_ || reason != Qt::ActiveWindowFocusReason ||
                              (active != nullptr && active != host_->window());
        } else {
          keyboardFocusKept_ = false;
          leftForOwnWindow_ = false;
        }
        setOn(false);
        break;
      }
      case QEvent::KeyPress:
        // Tab with the focus on the window's only control leaves it where it is, and no focus event
        // follows; the key still asks to see where the focus is, as an arrow does after the pointer hid the
        // ring. Where the focus does move, its FocusOut takes the ring away again before anything is drawn.
        if (isFocusKey(*static_cast<QKeyEvent*>(event)) && host_->hasFocus()) setOn(true);
        break;
      case QEvent::ParentChange:
        if (!widget()) attach();
        break;
      case QEvent::Destroy:
        deleteLater();
        break;
      default:
        break;
    }
  }
  // QFocusFrame shows itself whenever its host shows or moves to another parent; only focus decides here.
  showIfOn();
  return filtered;
}

void FocusRing::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  update();
}

void FocusRing::showIfOn() {
  // isHidden, not isVisible: before the window is shown nothing is visible, yet a frame left un-hidden would
  // appear with the window.
  const bool wanted = on_ && widget() != nullptr;
  if (wanted == !isHidden()) return;
  if (wanted) {
    raise();
    show();
  } else {
    hide();
  }
}

void FocusRing::paintEvent(QPaintEvent*) {
  if (!on_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(insideBand(rect(), ringRadius(), width), Tokens::Color::focus.color());
}

}  // namespace tavolin::design
