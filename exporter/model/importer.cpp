#include "exporter/model/importer.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "exporter/platform/log.h"

namespace tavolin_exporter {

namespace {

ArcExport fromCore(tavolin_client::ArcSidebarExport exported) {
  // Two 32-bit counts together: always within the model's 64-bit signed count.
  const auto tabs = static_cast<std::int64_t>(tavolin_client::tabsShown(exported));
  return ArcExport{exported.spaces, tabs, exported.folders,
                   QByteArray(exported.file.data(), static_cast<qsizetype>(exported.file.size()))};
}

}  // namespace

Importer::Importer(std::shared_ptr<Workspace> workspace) : workspace_(std::move(workspace)) {
  const std::string homePath = tavolin_client::realHomeFolder();
  const QString home = QString::fromLocal8Bit(homePath.data(), static_cast<qsizetype>(homePath.size()));
  const QString arc = QString::fromStdString(tavolin_client::arcFolderInHome());
  usualFolder_ = QUrl::fromLocalFile(QDir(home).filePath(arc) + QLatin1Char('/'));
}

bool Importer::isArcInstalled() const {
  return workspace_->isApplicationInstalled(arcBundleIdentifier);
}

QFuture<ArcReadOutcome> Importer::read(const QUrl& folder) {
  // The folder's path in plain characters: "Application Support" keeps its space, no percent escapes.
  return QtConcurrent::run(&Importer::readOffMain, folder.toLocalFile());
}

ArcReadOutcome Importer::readOffMain(const QString& path) {
  using tavolin_client::ArcSidebarError;
  try {
    return fromCore(tavolin_client::readArcFolder(path.toStdString()));
  } catch (const ArcSidebarError& error) {
    switch (error.kind()) {
      case ArcSidebarError::Case::NoArcData:
        return ArcReadError::noData;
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
  return ArcReadError::unknownForm;
}

}  // namespace tavolin_exporter
