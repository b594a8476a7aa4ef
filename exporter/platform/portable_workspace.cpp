#include "exporter/platform/portable_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringView>
#include <optional>
#include <string>
#include <utility>

#include "core/client/front_end_rules.h"
#include "exporter/platform/property_list.h"

namespace tavolin::exporter {

namespace {

struct KnownApplication {
  QStringView bundleIdentifier;
  QStringView macBundle;             // the bundle's name in an applications folder
  QStringView windowsPackagePrefix;  // the package family name up to its publisher suffix
};

constexpr KnownApplication knownApplications[] = {
    {u"company.thebrowser.Browser", u"Arc.app", u"TheBrowserCompany.Arc"},
};

// An Info.plist is a few kilobytes; anything far larger is not one, and is not read whole.
constexpr qint64 largestInfoPlist = 4 * 1024 * 1024;

std::optional<QString> bundleIdentifierOf(const QString& bundle) {
  const QString path = bundle + QStringLiteral("/Contents/Info.plist");
  // Only a regular file: opening a FIFO put there would wait for a writer, and the window asks on its thread.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > largestInfoPlist) return std::nullopt;
  QFile plist(path);
  if (!plist.open(QIODevice::ReadOnly)) return std::nullopt;
  return topLevelString(plist.read(largestInfoPlist), u"CFBundleIdentifier");
}

bool hasMacBundle(const QStringList& folders, const KnownApplication& application) {
  for (const QString& folder : folders) {
    const QString bundle = QDir(folder).filePath(application.macBundle.toString());
    if (QFileInfo(bundle).isDir() && bundleIdentifierOf(bundle) == application.bundleIdentifier) return true;
  }
  return false;
}

bool hasWindowsPackage(const QStringList& folders, const KnownApplication& application) {
  // Windows names are compared without regard to case; QDir's name filters do so unless told otherwise.
  const QStringList pattern{application.windowsPackagePrefix.toString() + u'*'};
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
      return true;
  }
  return false;
}

}  // namespace

PortableWorkspace::PortableWorkspace() : PortableWorkspace(platformPlaces()) {}

PortableWorkspace::PortableWorkspace(Places places) : places_(std::move(places)) {}

PortableWorkspace::Places PortableWorkspace::platformPlaces() {
  Places places;
#if defined(Q_OS_MACOS)
  // The real home, not a sandbox's container, as for Arc's data folder.
  const std::string homePath = tavolin::client::realHomeFolder();
  const QString home = QString::fromLocal8Bit(homePath.data(), static_cast<qsizetype>(homePath.size()));
  places.applicationFolders = {QStringLiteral("/Applications"),
                               QDir(home).filePath(QStringLiteral("Applications"))};
#elif defined(Q_OS_WIN)
  // The first generic data folder on Windows is the user's local application data (%LOCALAPPDATA%).
  const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!localData.isEmpty()) places.packageFolders = {QDir(localData).filePath(QStringLiteral("Packages"))};
#endif
  return places;
}

bool PortableWorkspace::isApplicationInstalled(const QString& bundleIdentifier) const {
  for (const KnownApplication& application : knownApplications) {
    if (application.bundleIdentifier != bundleIdentifier) continue;
    return hasMacBundle(places_.applicationFolders, application) ||
           hasWindowsPackage(places_.packageFolders, application);
  }
  return false;
}

}  // namespace tavolin::exporter
