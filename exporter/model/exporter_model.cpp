/*
 * Turns a read of Arc's folder into a held export and a state for the window, and a held export
 * into a file on disk. A read sets the state to reading and hands its future to a watcher, whose
 * completion leads to apply, which replaces the export first and the state second. Saving works
 * from the held export alone and ends in a saved or a failed state, leaving the export in place so
 * that another save can follow. Changes to either value go through the two setters, which compare,
 * assign and then signal.
 */
#include "exporter/model/exporter_model.h"

#include <QFutureWatcher>

#include "core/client/arc_folder.h"
#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "exporter/platform/log.h"

namespace tavolin::exporter {

namespace {

// The model's counts are never negative: they come from the core's unsigned ones.
std::uint64_t count(std::int64_t value) {
  // A negative value would wrap here: -1 would become 18446744073709551615.
  return static_cast<std::uint64_t>(value);
}

const char* caseName(ArcReadError error) {
  switch (error) {
    case ArcReadError::noData:
      return "noData";
    case ArcReadError::tooLarge:
      return "tooLarge";
    case ArcReadError::damaged:
      return "damaged";
    case ArcReadError::unknownForm:
      break;
  }
  // Reached by unknownForm, and by a value outside the enumerators, so the function returns a name
  // in either case.
  return "unknownForm";
}

state::UnknownForm::Why why(ArcReadError error) {
  using Why = state::UnknownForm::Why;
  if (error == ArcReadError::tooLarge) return Why::tooLarge;
  if (error == ArcReadError::damaged) return Why::damaged;
  // noData would also end here, but apply handles it before asking.
  return Why::unknownForm;
}

}  // namespace

ExporterModel::ExporterModel(std::unique_ptr<ArcSource> source, std::unique_ptr<FileWriter> writer, Clock now,
                             Calendar calendar, BookmarksConversion bookmarks, QObject* parent)
    : QObject(parent),
      source_(std::move(source)),
      writer_(std::move(writer)),
      now_(std::move(now)),
      calendar_(std::move(calendar)),
      bookmarks_(std::move(bookmarks)) {}

std::optional<QString> ExporterModel::summary() const {
  if (!export_) return std::nullopt;
  return QString::fromStdString(tavolin::client::summarySentence(
      count(export_->arcSpaces), count(export_->tabsShown), count(export_->folders)));
}

QString ExporterModel::suggestedFileName() const {
  return QString::fromStdString(
      tavolin::client::suggestedFileName(calendar_(now_()), tavolin::client::sidebarFileExtension()));
}

void ExporterModel::read(const QUrl& folder) {
  setState(state::Reading{});
  // One watcher per read, so that overlapping reads all arrive. The model owns them: a model that goes
  // takes its watchers with it, and the outcome of a read still under way is never applied.
  auto* watcher = new QFutureWatcher<ArcReadOutcome>(this);
  // Connected before the future is set, so that a read which is already finished is still noticed.
  // The folder is captured by value: with overlapping reads, each outcome is applied with the
  // folder it came from.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, folder] {
    // Deferred because the watcher is still emitting the signal that runs this code.
    watcher->deleteLater();
    QFuture<ArcReadOutcome> read = watcher->future();
    // Taken, not copied: the outcome holds the whole export file.
    if (read.isValid() && read.resultCount() > 0) apply(read.takeResult(), folder);
  });
  watcher->setFuture(source_->read(folder));
}

void ExporterModel::apply(ArcReadOutcome outcome, const QUrl& folder) {
  if (auto* exported = std::get_if<ArcExport>(&outcome)) {
    const std::int64_t spaces = exported->arcSpaces;
    const std::int64_t tabs = exported->tabsShown;
    const std::int64_t folders = exported->folders;
    exportSource_ =
        QString::fromStdString(tavolin::client::sidebarFileIn(folder.toLocalFile().toStdString()));
    // The export goes before the state, so that a slot on stateChanged already finds the new
    // summary when the state is found.
    setExport(std::move(*exported));
    setState(state::Found{});
    exporterLog().log(
        LogLevel::defaultLevel,
        QStringLiteral("read %{public}ld Arc Spaces, %{public}ld pinned tabs, %{public}ld folders"),
        {LogArgument::publicNumber(spaces), LogArgument::publicNumber(tabs),
         LogArgument::publicNumber(folders)});
    return;
  }
  const ArcReadError error = std::get<ArcReadError>(outcome);
  // A failed read also drops the export of an earlier successful one; from then on save returns at
  // once, so the old exportSource_ is not used.
  setExport(std::nullopt);
  if (error == ArcReadError::noData) {
    setState(state::NoArcData{source_->isArcInstalled()});
  } else {
    setState(state::UnknownForm{.why = why(error)});
  }
  exporterLog().log(LogLevel::defaultLevel, QStringLiteral("read gave no export: %{public}s"),
                    {LogArgument::publicText(QString::fromLatin1(caseName(error)))});
}

void ExporterModel::save(const QUrl& to, SaveFormat format) {
  if (!export_) return;
  // Shares the export's bytes rather than duplicating them, as QByteArray is implicitly shared.
  QByteArray bytes = export_->file;
  if (format == SaveFormat::bookmarks) {
    auto converted = bookmarks_(export_->file);
    if (const auto* failure = std::get_if<QString>(&converted)) {
      exporterLog().log(LogLevel::error, QStringLiteral("bookmarks conversion failed: %{private}s"),
                        {LogArgument::privateText(*failure)});
      setState(state::SaveFailed{*failure});
      // Returns before the writer is called, so a failed conversion leaves the target untouched.
      return;
    }
    bytes = std::move(std::get<QByteArray>(converted));
  }
  const WriteOutcome written = writer_->writeAtomically(to.toLocalFile(), bytes, exportSource_);
  if (const auto* failure = std::get_if<QString>(&written)) {
    exporterLog().log(LogLevel::error, QStringLiteral("save failed: %{private}s"),
                      {LogArgument::privateText(*failure)});
    setState(state::SaveFailed{*failure});
    return;
  }
  exporterLog().log(LogLevel::defaultLevel, QStringLiteral("saved %{public}ld bytes"),
                    {LogArgument::publicNumber(bytes.size())});
  setState(state::Saved{to});
}

void ExporterModel::setState(ExporterState state) {
  // Compared before the move, which empties the argument; the signal follows the assignment, so
  // slots read the new state.
  const bool changed = state != state_;
  state_ = std::move(state);
  if (changed) emit stateChanged();
}

void ExporterModel::setExport(std::optional<ArcExport> arcExport) {
  const bool changed = arcExport != export_;
  export_ = std::move(arcExport);
  if (changed) emit exportChanged();
}

}  // namespace tavolin::exporter
