/*
 * Turns a folder on disk into an outcome the model understands, and works out which folder is the
 * usual one. A read goes through background_: the first function calls the core and maps its
 * exceptions to the two read errors, the second hands the result on. The two meet in one shared
 * outcome and touch no member, so a read under way doesn't depend on this object.
 */
#include "exporter/bridge/importer.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>

#include "core/client/core_client.h"
#include "exporter/platform/log.h"

namespace tavolin_exporter {

namespace {

ArcExport fromCore(tavolin_client::ArcSidebarExport exported) {
  // Widened before adding, so pinned tabs and favourites together cannot overflow.
  const std::int64_t tabs = std::int64_t{exported.pinnedTabs} + std::int64_t{exported.favorites};
  return ArcExport{exported.spaces, tabs, exported.folders,
                   QByteArray(exported.file.data(), static_cast<qsizetype>(exported.file.size()))};
}

}  // namespace

Importer::Importer(std::shared_ptr<Background> background, std::shared_ptr<Workspace> workspace)
    : background_(std::move(background)), workspace_(std::move(workspace)) {
  const QString arc = QString::fromStdString(tavolin_client::arcFolderInHome());
  // The closing slash marks the URL as a folder: a relative name resolved against it lands inside,
  // not beside it.
  usualFolder_ = QUrl::fromLocalFile(QDir(realHomeFolder()).filePath(arc) + QLatin1Char('/'));
}

QString Importer::realHomeFolder() {
  // QDir::homePath() follows HOME where it is set, so the user database is asked first. An entry
  // with an empty directory counts as none. The text is copied at once, because a later getpwuid
  // call may overwrite its storage.
  if (const passwd* entry = ::getpwuid(::getuid());
      entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir) {
    return QString::fromLocal8Bit(entry->pw_dir);
  }
  return QDir::homePath();
}

bool Importer::isArcInstalled() const {
  return workspace_->isApplicationInstalled(arcBundleIdentifier);
}

void Importer::read(const QUrl& folder, std::function<void(ArcReadOutcome)> deliver) {
  // The folder's path in plain characters: "Application Support" keeps its space, no percent escapes.
  const QString path = folder.toLocalFile();
  auto outcome = std::make_shared<ArcReadOutcome>(ArcReadError::unknownForm);
  // No lock guards the outcome: delivery may run only once the work is done, as it moves the
  // result out.
  background_->run([path, outcome] { *outcome = readOffMain(path); },
                   [outcome, deliver = std::move(deliver)] { deliver(std::move(*outcome)); });
}

ArcReadOutcome Importer::readOffMain(const QString& path) {
  using tavolin_client::ArcSidebarError;
  try {
    return fromCore(tavolin_client::readArcFolder(path.toStdString()));
  } catch (const ArcSidebarError& error) {
    switch (error.kind()) {
      case ArcSidebarError::Case::NoArcData:
        return ArcReadError::noData;
      // An unreadable sidebar reaches the caller as missing data too; only the log line tells the
      // two apart.
      case ArcSidebarError::Case::NotReadable:
        exporterLog().log(LogLevel::defaultLevel, QStringLiteral("Arc's sidebar isn't readable: %{public}s"),
                          {LogArgument::publicText(QString::fromStdString(error.text()))});
        return ArcReadError::noData;
      case ArcSidebarError::Case::UnknownForm:
        exporterLog().log(LogLevel::defaultLevel,
                          QStringLiteral("Arc's sidebar is in an unknown form: %{public}s"),
                          {LogArgument::publicText(QString::fromStdString(error.text()))});
        return ArcReadError::unknownForm;
    }
  } catch (const tavolin_client::CoreInternalError&) {
    // The type's name, not its message: the message may hold anything the core saw.
    exporterLog().log(LogLevel::error, QStringLiteral("the core failed: %{public}s"),
                      {LogArgument::publicText(QStringLiteral("CoreInternalError"))});
  }
  // Reached after an internal core failure, which the caller sees as an unknown form.
  return ArcReadError::unknownForm;
}

}  // namespace tavolin_exporter
