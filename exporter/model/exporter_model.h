#pragma once
// The exporter window's one model: the outcome of the latest read of Arc's folder and of the latest save, the
// operations that change them, and the texts derived from them. Used on the main thread only. Observers are
// told through the two change signals, once per real change and never for a value equal to the current one.

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "exporter/model/arc_source.h"
#include "exporter/model/bookmarks_conversion.h"
#include "exporter/model/exporter_state.h"
#include "exporter/platform/clock.h"
#include "exporter/platform/file_writer.h"

namespace tavolin::exporter {

// What a save writes: the export file for Tavolin, or the same export as a bookmarks file for other browsers.
enum class SaveFormat { tavolinExport, bookmarks };

class ExporterModel : public QObject {
  Q_OBJECT

 public:
  // Starts in `reading` with no export; does not start a read by itself.
  ExporterModel(std::unique_ptr<ArcSource> source, std::unique_ptr<FileWriter> writer,
                Clock now = systemClock(), Calendar calendar = currentCalendar(),
                BookmarksConversion bookmarks = bookmarksThroughCore(), QObject* parent = nullptr);

  const ExporterState& state() const { return state_; }
  // The latest successful read's result (the model's `export`; the word is taken in C++).
  const std::optional<ArcExport>& arcExport() const { return export_; }
  // "Found 3 Arc Spaces, 42 pinned tabs and 5 folders." while an export is held (the core client's rule).
  std::optional<QString> summary() const;
  // "Arc export 2025-01-09.json", from the clock, the calendar and the core's file extension (the core
  // client's rule).
  QString suggestedFileName() const;
  QUrl usualFolder() const { return source_->usualFolder(); }

  // Reads Arc's data from the folder; the outcome is applied on this thread when the read completes (the
  // model watches each read under way). Reads are neither queued nor cancelled: the one that completes last
  // decides. A read that ends without an outcome (its future cancelled) changes nothing.
  void read(const QUrl& folder);
  void readUsualFolder() { read(usualFolder()); }
  // Writes the held export to the file atomically, in that format (a bookmarks file is made from the export
  // at this moment); nothing happens when no export is held. A conversion that fails is a failed save, and so
  // is a target that is the sidebar file the export was read from.
  void save(const QUrl& to, SaveFormat format = SaveFormat::tavolinExport);

 signals:
  void stateChanged();
  void exportChanged();

 private:
  void setState(ExporterState state);
  void setExport(std::optional<ArcExport> arcExport);
  void apply(ArcReadOutcome outcome, const QUrl& folder);

  ExporterState state_ = state::Reading{};
  std::optional<ArcExport> export_;
  // The sidebar file the held export was read from.
  QString exportSource_;
  std::unique_ptr<ArcSource> source_;
  std::unique_ptr<FileWriter> writer_;
  Clock now_;
  Calendar calendar_;
  BookmarksConversion bookmarks_;
};

}  // namespace tavolin::exporter
