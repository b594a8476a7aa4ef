/*
 * Hands both requests to the system's default handlers; revealing /tmp/out/x.json opens the folder
 * /tmp/out as a local URL.
 */
#include "exporter/app/services_desktop.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tavolin::exporter {

void ServicesDesktop::revealFile(const QUrl& file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath()));
}

void ServicesDesktop::openWebPage(const QUrl& page) {
  QDesktopServices::openUrl(page);
}

}  // namespace tavolin::exporter
