/*
 * Moves the export through reading, found, failed and saved, and holds the latest result between a
 * read and a save. read() sets Reading and leaves the rest to apply(), which replaces the export
 * and then the state; save() writes the held bytes and changes only the state. The earlier export
 * stays held while a new read is under way. Both setters compare with the current value first, so
 * a signal means a real change.
 */
#include "exporter/export/exporter_model.h"

#include <QPointer>

#include "core/client/core_client.h"
#include "exporter/platform/log.h"

namespace tavolin_exporter {

namespace {

// Only exactly 1 takes the singular: 1 gives "1 folder", 0 gives "0 folders".
QString phrase(std::int64_t count, const char* singular, const char* plural) {
  return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

const char* caseName(ArcReadError error) {
  return error == ArcReadError::noData ? "noData" : "unknownForm";
}

}  // namespace

ExporterModel::ExporterModel(std::unique_ptr<ArcSource> source, std::unique_ptr<FileWriter> writer, Clock now,
                             Calendar calendar, QObject* parent)
    : QObject(parent),
      source_(std::move(source)),
      writer_(std::move(writer)),
      now_(std::move(now)),
      calendar_(std::move(calendar)) {}

std::optional<QString> ExporterModel::summary() const {
  if (!export_) return std::nullopt;
  return QStringLiteral("Found ") + phrase(export_->arcSpaces, "Arc Space", "Arc Spaces") +
         QStringLiteral(", ") + phrase(export_->pinnedTabs, "pinned tab", "pinned tabs") +
         QStringLiteral(" and ") + phrase(export_->folders, "folder", "folders") + QLatin1Char('.');
}

QString ExporterModel::suggestedFileName() const {
  const CalendarDate date = calendar_(now_());
  // Month and day are padded to two digits, so year 2025, month 1, day 9 gives 2025-01-09 and the
  // names sort by date.
  return QStringLiteral("Arc export ") +
         QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day) + QLatin1Char('.') +
         QString::fromStdString(tavolin_client::sidebarFileExtension());
}

void ExporterModel::read(const QUrl& folder) {
  setState(state::Reading{});
  // The model may be gone by the time a read completes (the window closed): the outcome is then dropped.
  source_->read(folder, [model = QPointer<ExporterModel>(this)](ArcReadOutcome outcome) {
    if (model) model->apply(std::move(outcome));
  });
}

void ExporterModel::apply(ArcReadOutcome outcome) {
  if (auto* exported = std::get_if<ArcExport>(&outcome)) {
    // Kept for the log line, as the next step moves the export away; the copy shares the file's
    // bytes rather than duplicating them.
    const ArcExport counts = *exported;
    // The export goes in before the state: a view that rebuilds on stateChanged reads summary() at
    // once and would otherwise find the old counts or none.
    setExport(std::move(*exported));
    setState(state::Found{});
    exporterLog().log(
        LogLevel::defaultLevel,
        QStringLiteral("read %{public}ld Arc Spaces, %{public}ld pinned tabs, %{public}ld folders"),
        {LogArgument::publicNumber(counts.arcSpaces), LogArgument::publicNumber(counts.pinnedTabs),
         LogArgument::publicNumber(counts.folders)});
    return;
  }
  const ArcReadError error = std::get<ArcReadError>(outcome);
  // A failed read drops the earlier export too, so save() can't write the result of an older read
  // afterwards.
  setExport(std::nullopt);
  if (error == ArcReadError::noData) {
    setState(state::NoArcData{source_->isArcInstalled()});
  } else {
    setState(state::UnknownForm{});
  }
  exporterLog().log(LogLevel::defaultLevel, QStringLiteral("read gave no export: %{public}s"),
                    {LogArgument::publicText(QString::fromLatin1(caseName(error)))});
}

void ExporterModel::save(const QUrl& to) {
  if (!export_) return;
  if (const auto failure = writer_->writeAtomically(to.toLocalFile(), export_->file)) {
    exporterLog().log(LogLevel::error, QStringLiteral("save failed: %{private}s"),
                      {LogArgument::privateText(*failure)});
    // The export stays held, so the save can be tried again.
    setState(state::SaveFailed{*failure});
    return;
  }
  exporterLog().log(LogLevel::defaultLevel, QStringLiteral("saved %{public}ld bytes"),
                    {LogArgument::publicNumber(export_->file.size())});
  setState(state::Saved{to});
}

void ExporterModel::setState(ExporterState state) {
  const bool changed = state != state_;
  state_ = std::move(state);
  if (changed) emit stateChanged();
}

void ExporterModel::setExport(std::optional<ArcExport> arcExport) {
  // Equality covers the file's bytes as well as the counts.
  const bool changed = arcExport != export_;
  export_ = std::move(arcExport);
  if (changed) emit exportChanged();
}

}  // namespace tavolin_exporter
