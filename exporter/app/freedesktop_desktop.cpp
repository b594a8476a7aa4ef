#include "exporter/app/freedesktop_desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace tavolin::exporter {

FreedesktopDesktop::FreedesktopDesktop(QObject* parent) : QObject(parent) {}

void FreedesktopDesktop::revealFile(const QUrl& file) {
  QDBusMessage showItems = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // Fully encoded: a raw space in the URI makes file managers ignore it.
  showItems << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
  // Never waited for: a file manager that is slow to answer must not freeze the window. D-Bus's own timeout
  // is long, so a late answer still counts as shown and the folder is not opened as well.
  const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(showItems);
  if (call.isFinished()) {  // no session bus at all: the call failed before it was sent
    if (call.isError()) services_.revealFile(file);
    return;
  }
  auto* answer = new QDBusPendingCallWatcher(call, this);  // a child until it has answered
  connect(answer, &QDBusPendingCallWatcher::finished, this, [this, file](QDBusPendingCallWatcher* answered) {
    answered->deleteLater();
    if (answered->isError()) services_.revealFile(file);
  });
}

void FreedesktopDesktop::openWebPage(const QUrl& page) {
  services_.openWebPage(page);
}

}  // namespace tavolin::exporter
