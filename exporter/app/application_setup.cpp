/*
 * Gives the application its names, icon and quit behaviour, then redirects Qt's native user
 * settings before connecting the palette to the appearance.
 */
#include "exporter/app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QSettings>

#include "design_system/application_palette.h"

namespace tavolin::exporter {

void setUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tavolin Exporter"));
  QApplication::setOrganizationDomain(QStringLiteral("tavolin.app"));
  QApplication::setOrganizationName(QStringLiteral("Tavolin"));
  QApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/mark.svg")));
  QApplication::setQuitOnLastWindowClosed(true);
  sendQtsOwnSettingsNowhere();
  tavolin::design::followAppearanceWithPalette();
}

void sendQtsOwnSettingsNowhere() {
  // A default-constructed QSettings is normally native and user-scoped too, so where this path
  // applies, a later currentShape() finds no value and returns rounded.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QProcess::nullDevice());
}

}  // namespace tavolin::exporter
