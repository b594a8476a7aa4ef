#pragma once
// Whether the window is drawn light or dark, decided in one place. The desktop's own choice (the XDG portal's
// colour scheme) wins when it states one; otherwise the application palette decides: a Window colour darker
// than its WindowText means dark. Colour tokens ask this at paint time, so nothing keeps a resolved colour.

#include <QDBusMessage>
#include <QObject>
#include <QPalette>

namespace tavolin_design {

// `none` is an appearance that is neither light nor dark; tokens resolve it as light.
enum class Appearance { light, dark, none };

// The appearance to draw in now. Main thread only (it reads the application palette).
Appearance currentAppearance();

// The palette's own answer, without the portal: dark when Window is darker than WindowText.
Appearance appearanceOfPalette(const QPalette& palette);

// Tells views that the appearance may have changed: after an application palette change, and when the portal
// reports a new colour scheme. A palette change also reaches every widget as ApplicationPaletteChange; the
// portal's does not, which is why views that cache anything (a shadow, a geometry) listen here as well.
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

 private slots:
  void portalSettingChanged(const QDBusMessage& message);  // (group, key, value)

 private:
  explicit AppearanceMonitor(QObject* parent);
  void readPortal();

  // The portal's "color-scheme": 1 dark, 2 light, 0 no preference; absent when there is no portal.
  uint portalScheme_ = 0;
};

}  // namespace tavolin_design
