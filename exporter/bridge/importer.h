#pragma once
// The exporter's source of Arc's data, over the core library: where Arc's folder is on this machine, whether
// Arc is installed, and reading a folder away from the main thread. Constructing one is the application's
// first call into the core, so the core's compatibility check runs here, before any window exists.

#include <memory>

#include "exporter/export/arc_source.h"
#include "exporter/platform/background.h"
#include "exporter/platform/workspace.h"

namespace tavolin_exporter {

class Importer final : public ArcSource {
 public:
  inline static const QString arcBundleIdentifier = QStringLiteral("company.thebrowser.Browser");

  Importer(std::shared_ptr<Background> background, std::shared_ptr<Workspace> workspace);

  QUrl usualFolder() const override { return usualFolder_; }
  bool isArcInstalled() const override;
  void read(const QUrl& folder, std::function<void(ArcReadOutcome)> deliver) override;

  // The blocking read and the mapping of the core's outcome, with its log lines; runs on a pool thread.
  static ArcReadOutcome readOffMain(const QString& path);
  // The user's home folder from the user database, or the platform's home folder when it has no entry.
  static QString realHomeFolder();

 private:
  std::shared_ptr<Background> background_;
  std::shared_ptr<Workspace> workspace_;
  QUrl usualFolder_;
};

}  // namespace tavolin_exporter
