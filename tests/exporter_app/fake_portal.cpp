// A desktop portal that states one colour scheme, for looking at the window by hand on a private session bus:
//   fake_portal dark|light   (runs until stopped)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <cstdio>

namespace {

class Settings : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  explicit Settings(uint scheme) : scheme_(scheme) {}

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    if (group == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
      return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
  }

 private:
  uint scheme_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
  Settings settings(dark ? 1 : 2);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fake_portal: no session bus to serve on\n");
    return 1;
  }
  return QCoreApplication::exec();
}

#include "fake_portal.moc"
