#include "design_system/appearance_portal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QVariant>

namespace tavolin_design {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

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
  return ok ? scheme : AppearancePortal::schemeNone;
}

}  // namespace

AppearancePortal::AppearancePortal(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Only a running portal: asking an absent one would start it by activation, at the cost of the first paint.
  QDBusConnectionInterface* names = bus.interface();
  if (!names || !names->isServiceRegistered(portalService).value()) return;

  // The whole message rather than typed arguments: a QDBusVariant parameter would need its meta-type
  // registered by name before this call, and a missed registration fails the connection silently.
  bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
              SLOT(settingChanged(QDBusMessage)));

  QDBusMessage read =
      QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
  read << appearanceGroup << colorSchemeKey;
  const QDBusMessage reply = bus.call(read, QDBus::Block, portalTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
    scheme_ = schemeOf(reply.arguments().constFirst());
}

void AppearancePortal::settingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup ||
      arguments[1].toString() != colorSchemeKey)
    return;
  scheme_ = schemeOf(arguments[2]);
  emit schemeChanged();
}

}  // namespace tavolin_design
