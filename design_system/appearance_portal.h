#pragma once
// The desktop's light or dark choice as the XDG desktop portal states it (freedesktop desktops only): its
// "color-scheme" setting, read when made and followed through the portal's change signal. A portal that
// starts later (a desktop session still starting) is asked as soon as it appears; one that goes away leaves
// no scheme. Used by the AppearanceMonitor alone.

#include <QDBusMessage>
#include <QObject>

namespace tavolin::design {

class AppearancePortal : public QObject {
  Q_OBJECT

 public:
  static constexpr uint schemeNone = 0;
  static constexpr uint schemeDark = 1;
  static constexpr uint schemeLight = 2;

  // Reads the scheme from a running portal; without a session bus or a portal the scheme is schemeNone.
  explicit AppearancePortal(QObject* parent);

  uint scheme() const { return scheme_; }

 signals:
  void schemeChanged();

 private slots:
  void settingChanged(const QDBusMessage& message);  // (group, key, value)
  void ownerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

 private:
  void setScheme(uint scheme);

  uint scheme_ = schemeNone;
};

}  // namespace tavolin::design
