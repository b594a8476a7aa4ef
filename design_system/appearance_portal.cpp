#include "design_system/appearance_portal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace tavolin::design {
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

QDBusMessage readScheme() {
  QDBusMessage read =
      QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
  read << appearanceGroup << colorSchemeKey;
  return read;
}

std::optional<uint> schemeOfReply(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return schemeOf(reply.arguments().constFirst());
}

}  // namespace

AppearancePortal::AppearancePortal(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Both hold whether or not a portal runs now: a desktop session still starting brings its portal later.
  // The whole message rather than typed arguments: a QDBusVariant parameter would need its meta-type
  // registered by name before this call, and a missed registration fails the connection silently.
  bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
              SLOT(settingChanged(QDBusMessage)));
  auto* watcher = new QDBusServiceWatcher(portalService, bus, QDBusServiceWatcher::WatchForOwnerChange,
                                          this);  // a child
  connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &AppearancePortal::ownerChanged);

  // Only a running portal: asking an absent one would start it by activation, at the cost of the first paint.
  QDBusConnectionInterface* names = bus.interface();
  if (!names || !names->isServiceRegistered(portalService).value()) return;
  if (const auto scheme = schemeOfReply(bus.call(readScheme(), QDBus::Block, portalTimeoutMs)))
    scheme_ = *scheme;
}

void AppearancePortal::ownerChanged(const QString&, const QString&, const QString& newOwner) {
  if (newOwner.isEmpty()) {
    setScheme(schemeNone);  // the portal went away: the palette decides again
    return;
  }
  // A portal that has just started is asked without waiting: the window stays live while it answers.
  auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(readScheme()),
                                           this);  // a child until it has answered
  connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
    answered->deleteLater();
    if (const auto scheme = schemeOfReply(answered->reply())) setScheme(*scheme);
  });
}

void AppearancePortal::setScheme(uint scheme) {
  if (scheme == scheme_) return;
  scheme_ = scheme;
  emit schemeChanged();
}

void AppearancePortal::settingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup ||
      arguments[1].toString() != colorSchemeKey)
    return;
  scheme_ = schemeOf(arguments[2]);
  emit schemeChanged();
}

}  // namespace tavolin::design
