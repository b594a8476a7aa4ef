#include "design_system/appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEvent>
#include <QPointer>
#include <QVariant>

namespace tavolin_design {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

constexpr uint schemeDark = 1;
constexpr uint schemeLight = 2;
// A start-up read; a portal slower than this is treated as absent rather than holding up the first paint.
constexpr int portalTimeoutMs = 1000;

// The portal's Read wraps the value in one variant more than its signal does; unwrap however many there are.
QVariant unwrapped(QVariant value) {
  while (value.metaType() == QMetaType::fromType<QDBusVariant>())
    value = qvariant_cast<QDBusVariant>(value).variant();
  return value;
}

uint schemeOf(const QVariant& value) {
  const QVariant plain = unwrapped(value);
  bool ok = false;
  const uint scheme = plain.toUInt(&ok);
  return ok ? scheme : 0;
}

}  // namespace

Appearance appearanceOfPalette(const QPalette& palette) {
  const float window = palette.color(QPalette::Window).lightnessF();
  const float text = palette.color(QPalette::WindowText).lightnessF();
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
  readPortal();
}

Appearance AppearanceMonitor::appearance() const {
  if (portalScheme_ == schemeDark) return Appearance::dark;
  if (portalScheme_ == schemeLight) return Appearance::light;
  return appearanceOfPalette(QGuiApplication::palette());
}

bool AppearanceMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange) emit changed();
  return QObject::eventFilter(watched, event);
}

void AppearanceMonitor::readPortal() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Only a running portal: asking an absent one would start it by activation, at the cost of the first paint.
  QDBusConnectionInterface* names = bus.interface();
  if (!names || !names->isServiceRegistered(portalService).value()) return;

  // The whole message rather than typed arguments: a QDBusVariant parameter would need its meta-type
  // registered by name before this call, and a missed registration fails the connection silently.
  bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
              SLOT(portalSettingChanged(QDBusMessage)));

  QDBusMessage read =
      QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
  read << appearanceGroup << colorSchemeKey;
  const QDBusMessage reply = bus.call(read, QDBus::Block, portalTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
    portalScheme_ = schemeOf(reply.arguments().constFirst());
}

void AppearanceMonitor::portalSettingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup ||
      arguments[1].toString() != colorSchemeKey)
    return;
  portalScheme_ = schemeOf(arguments[2]);
  emit changed();
}

}  // namespace tavolin_design
