/*
 * Asks the session's file manager over D-Bus to select a file, with opening its folder as the
 * fallback; web pages go straight to QDesktopServices.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

#include "exporter/platform/desktop.h"

namespace tavolin_exporter {

void FreedesktopDesktop::revealFile(const QUrl& file) {
  QDBusMessage showItems = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // Fully encoded: a raw space in the URI makes file managers ignore it.
  showItems << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
  // Blocks the caller for up to 3000 ms. An error, a timeout or an absent session bus gives
  // something other than a ReplyMessage, which leads to the folder.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(showItems, QDBus::Block, 3000);
  if (reply.type() == QDBusMessage::ReplyMessage) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath()));
}

void FreedesktopDesktop::openWebPage(const QUrl& page) {
  QDesktopServices::openUrl(page);
}

}  // namespace tavolin_exporter
