#pragma once
// Whether the window is drawn light or dark, decided in one place. On the Linux desktop the desktop's own
// choice (the XDG portal's colour scheme) wins when it states one; otherwise the application palette decides:
// a Window colour darker than its WindowText means dark. Colour tokens ask this at paint time, so nothing
// keeps a resolved colour.

#include <QObject>
#include <QPalette>

namespace tavolin::design {

// `none` is an appearance that is neither light nor dark; tokens resolve it as light.
enum class Appearance { light, dark, none };

// The appearance to draw in now. Main thread only (it reads the application palette).
Appearance currentAppearance();

// The palette's own answer, without the portal: dark when Window is darker than WindowText.
Appearance appearanceOfPalette(const QPalette& palette);

class AppearancePortal;

// Tells views that the appearance may have changed: after an application palette change, and when the portal
// reports a new colour scheme. It is the one repaint path for appearance changes: views repaint (and re-apply
// anything they derive from colours) on its signal, and ignore the palette events themselves.
class AppearanceMonitor : public QObject {
  Q_OBJECT

 public:
  // The one monitor of the process, created on first use as a child of the application object.
  static AppearanceMonitor& instance();

  Appearance appearance() const;

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit AppearanceMonitor(QObject* parent);

  AppearancePortal* portal_ = nullptr;  // a child; only where the desktop has a portal
};

}  // namespace tavolin::design
