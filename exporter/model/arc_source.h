#pragma once
// Where the exporter reads Arc's data from, and the model's terms for what a read gives: an export with its
// counts, or why there is none.

#include <QByteArray>
#include <QFuture>
#include <QUrl>
#include <cstdint>
#include <variant>

namespace tavolin::exporter {

struct ArcExport {
  std::int64_t arcSpaces = 0;
  std::int64_t tabsShown = 0;  // pinned tabs and favourites together, as the summary counts them
  std::int64_t folders = 0;
  QByteArray file;  // the export file, exactly as the core made it

  friend bool operator==(const ArcExport&, const ArcExport&) = default;
};

// No data to read; a sidebar of a form this version doesn't know; one larger than the exporter reads; a file
// that is not JSON at all. The last two are told apart because they ask something else of the user than a
// newer version.
enum class ArcReadError { noData, unknownForm, tooLarge, damaged };

using ArcReadOutcome = std::variant<ArcExport, ArcReadError>;

class ArcSource {
 public:
  virtual ~ArcSource() = default;

  // The folder where Arc keeps its data on this machine.
  virtual QUrl usualFolder() const = 0;
  // Whether the Arc application is installed; evaluated anew on each call, on the main thread.
  virtual bool isArcInstalled() const = 0;
  // Starts reading Arc's sidebar from the folder away from the calling thread and returns at once; the future
  // holds the one outcome when the read completes. Never blocks the caller.
  virtual QFuture<ArcReadOutcome> read(const QUrl& folder) = 0;
};

}  // namespace tavolin::exporter
