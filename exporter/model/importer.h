#pragma once
// The exporter's source of Arc's data, over the core library: where Arc's folder is on this machine, whether
// Arc is installed, and reading a folder on a thread of its own. Constructing one is the application's first
// call into the core, so the core's compatibility check runs here, before any window exists.

#include <memory>

#include "exporter/model/arc_source.h"
#include "exporter/platform/log.h"
#include "exporter/platform/workspace.h"

namespace tavolin::exporter {

class Importer final : public ArcSource {
 public:
  inline static const QString arcBundleIdentifier = QStringLiteral("company.thebrowser.Browser");

  explicit Importer(std::shared_ptr<Workspace> workspace);

  QUrl usualFolder() const override { return usualFolder_; }
  bool isArcInstalled() const override;
  QFuture<ArcReadOutcome> read(const QUrl& folder) override;

  // The blocking read and the mapping of the core's outcome, with its log lines (to the exporter's log, or
  // to `log`); runs on the read's thread.
  static ArcReadOutcome readOffMain(const QString& path);
  static ArcReadOutcome readOffMain(const QString& path, const Logger& log);

 private:
  std::shared_ptr<Workspace> workspace_;
  QUrl usualFolder_;
};

}  // namespace tavolin::exporter
