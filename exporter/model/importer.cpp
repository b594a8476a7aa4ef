#include "exporter/model/importer.h"

#include <QDir>
#include <QPromise>
#include <string_view>
#include <thread>
#include <variant>

#include "core/client/arc_folder.h"
#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "core/support/overloaded.h"
#include "exporter/platform/log.h"

namespace tavolin::exporter {

namespace {

// The export file is copied once, from the client's string into the model's QByteArray, which cannot take
// over a string's buffer; the string is released as soon as the copy exists, and from here to the window the
// outcome is only moved.
ArcExport fromCore(tavolin::client::ArcSidebarExport&& exported) {
  // Two 32-bit counts together: always within the model's 64-bit signed count.
  const auto tabs = static_cast<std::int64_t>(tavolin::client::tabsShown(exported));
  const std::string file = std::move(exported.file);
  return ArcExport{exported.spaces, tabs, exported.folders,
                   QByteArray(file.data(), static_cast<qsizetype>(file.size()))};
}

// Of the core's refusals, two ask something else of the user than a newer version: a file over the size the
// core reads ("over 64 MB") and one that is not JSON at all ("not JSON (line L, column C)"). The core's
// detail texts are fixed; the log keeps the detail whole.
ArcReadError unknownFormError(std::string_view detail) {
  if (detail.starts_with("over ")) return ArcReadError::tooLarge;
  if (detail.starts_with("not JSON")) return ArcReadError::damaged;
  return ArcReadError::unknownForm;
}

}  // namespace

Importer::Importer(std::shared_ptr<Workspace> workspace) : workspace_(std::move(workspace)) {
  // Without such a place for the user, Arc's folder in the home folder, which then holds no Arc data.
  const std::string path = tavolin::client::usualArcFolder().value_or(
      tavolin::client::realHomeFolder() + "/" + tavolin::client::arcFolderInHome());
  const auto size = static_cast<qsizetype>(path.size());
#ifdef Q_OS_WIN
  const QString folder = QString::fromUtf8(path.data(), size);
#else
  const QString folder = QString::fromLocal8Bit(path.data(), size);
#endif
  usualFolder_ = QUrl::fromLocalFile(QDir::cleanPath(folder) + QLatin1Char('/'));
}

bool Importer::isArcInstalled() const {
  return workspace_->isApplicationInstalled(arcBundleIdentifier);
}

QFuture<ArcReadOutcome> Importer::read(const QUrl& folder) {
  QPromise<ArcReadOutcome> promise;
  QFuture<ArcReadOutcome> outcome = promise.future();
  promise.start();
  // A thread of its own that nobody joins: the application never waits for a read at exit, so a read held
  // up (a stalled network folder) cannot keep the process after its window has closed, and a read under way
  // when the process ends is abandoned. Exit runs the destructors of objects of static storage while this
  // thread may still be inside the core, so what it touches must not be among them: it owns the path (in
  // plain characters: "Application Support" keeps its space, no percent escapes), the promise, and a copy
  // of the logger that shares its sink; the core's process-wide objects (its scan sets, its block source,
  // its hash key) and the client's compatibility verdict have no destructor, and the core library
  // registers none at all (the test no_exit_destructors reads its imports).
  std::thread([promise = std::move(promise), path = folder.toLocalFile(), log = exporterLog()]() mutable {
    promise.addResult(readOffMain(path, log));
    promise.finish();
  }).detach();
  return outcome;
}

ArcReadOutcome Importer::readOffMain(const QString& path) {
  return readOffMain(path, exporterLog());
}

ArcReadOutcome Importer::readOffMain(const QString& path, const Logger& log) {
  using tavolin::client::ArcSidebarError;
  try {
    return fromCore(tavolin::client::readArcFolder(path.toStdString()));
  } catch (const ArcSidebarError& error) {
    namespace cases = tavolin::client::arc_sidebar_error;
    return std::visit(
        tavolin::Overloaded{[](const cases::NoArcData&) { return ArcReadError::noData; },
                            [&](const cases::NotReadable& refusal) {
                              log.log(LogLevel::defaultLevel,
                                      QStringLiteral("Arc's sidebar isn't readable: %{public}s"),
                                      {LogArgument::publicText(QString::fromStdString(refusal.reason))});
                              return ArcReadError::noData;
                            },
                            [&](const cases::UnknownForm& refusal) {
                              log.log(LogLevel::defaultLevel,
                                      QStringLiteral("Arc's sidebar is in an unknown form: %{public}s"),
                                      {LogArgument::publicText(QString::fromStdString(refusal.detail))});
                              return unknownFormError(refusal.detail);
                            }},
        error.value());
  } catch (const tavolin::client::CoreInternalError&) {
    // The type's name, not its message: the message may hold anything the core saw.
    log.log(LogLevel::error, QStringLiteral("the core failed: %{public}s"),
            {LogArgument::publicText(QStringLiteral("CoreInternalError"))});
  }
  return ArcReadError::unknownForm;
}

}  // namespace tavolin::exporter
