/*
 * Answers each query afresh from the portal or the application palette and stores no result, so
 * the changed signal carries no value and receivers ask again. The portal's schemeChanged and the
 * palette event filtered from the application object both end in that signal.
 */
#include "design_system/appearance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

#if defined(TAVOLIN_APPEARANCE_PORTAL)
#include "design_system/appearance_portal.h"
#endif

namespace tavolin::design {

Appearance appearanceOfPalette(const QPalette& palette) {
  const float window = palette.color(QPalette::Window).lightnessF();
  const float text = palette.color(QPalette::WindowText).lightnessF();
  // Equal lightness counts as light: 0.2 against 0.9 gives dark, 0.5 against 0.5 gives light.
  return window < text ? Appearance::dark : Appearance::light;
}

Appearance currentAppearance() {
  return AppearanceMonitor::instance().appearance();
}

AppearanceMonitor& AppearanceMonitor::instance() {
  // Owned by the application object, so it goes with it; a later application gets a monitor of its own.
  static QPointer<AppearanceMonitor> monitor;
  if (!monitor) monitor = new AppearanceMonitor(QCoreApplication::instance());
  return *monitor;
}

AppearanceMonitor::AppearanceMonitor(QObject* parent) : QObject(parent) {
  if (parent) parent->installEventFilter(this);
#if defined(TAVOLIN_APPEARANCE_PORTAL)
  portal_ = new AppearancePortal(this);
  connect(portal_, &AppearancePortal::schemeChanged, this, &AppearanceMonitor::changed);
#endif
}

Appearance AppearanceMonitor::appearance() const {
#if defined(TAVOLIN_APPEARANCE_PORTAL)
  if (portal_->scheme() == AppearancePortal::schemeDark) return Appearance::dark;
  if (portal_->scheme() == AppearancePortal::schemeLight) return Appearance::light;
#endif
  // Reached for schemeNone and for any portal value other than the two above.
  return appearanceOfPalette(QGuiApplication::palette());
}

bool AppearanceMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange) emit changed();
  // The event is only observed: the base filter returns false, so the application still handles
  // it.
  return QObject::eventFilter(watched, event);
}

}  // namespace tavolin::design
