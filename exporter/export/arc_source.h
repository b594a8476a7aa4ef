#pragma once
// Where the exporter reads Arc's data from, and the model's terms for what a read gives: an export with its
// counts, or one of two reasons there is none.

#include <QByteArray>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <variant>

namespace tavolin_exporter {

struct ArcExport {
  std::int64_t arcSpaces = 0;
  std::int64_t pinnedTabs = 0;  // pinned tabs and favourites together
  std::int64_t folders = 0;
  QByteArray file;  // the export file, exactly as the core made it

  friend bool operator==(const ArcExport&, const ArcExport&) = default;
};

enum class ArcReadError { noData, unknownForm };

using ArcReadOutcome = std::variant<ArcExport, ArcReadError>;

class ArcSource {
 public:
  virtual ~ArcSource() = default;

  // The folder where Arc keeps its data on this machine.
  virtual QUrl usualFolder() const = 0;
  // Whether the Arc application is installed; evaluated anew on each call, on the main thread.
  virtual bool isArcInstalled() const = 0;
  // Reads Arc's sidebar from the folder away from the main thread; `deliver` is called on the main thread
  // with the outcome. Never blocks the caller.
  virtual void read(const QUrl& folder, std::function<void(ArcReadOutcome)> deliver) = 0;
};

}  // namespace tavolin_exporter
