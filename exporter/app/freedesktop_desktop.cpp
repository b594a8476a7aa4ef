#include "exporter/app/freedesktop_desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace tavolin_exporter {

void FreedesktopDesktop::revealFile(const QUrl& file) {
  QDBusMessage showItems = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // Fully encoded: a raw space in the URI makes file managers ignore it.
  showItems << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(showItems, QDBus::Block, 3000);
  if (reply.type() == QDBusMessage::ReplyMessage) return;
  services_.revealFile(file);
}

void FreedesktopDesktop::openWebPage(const QUrl& page) {
  services_.openWebPage(page);
}

}  // namespace tavolin_exporter
