#pragma once
// An exporter view over a real model, brought into any of its states through the model's public operations: a
// source whose reads complete when the rig says so, and real atomic saves into a temporary folder.

#include "tests/exporter_model/fake_source.h"

#include "design_system/shape.h"
#include "exporter/model/exporter_model.h"
#include "exporter/view/exporter_view.h"

#include <QAccessibleInterface>
#include <QList>
#include <QPalette>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

namespace tavolin::exporter::test_support {

enum class Target {
  reading,
  found,
  saveFailed,
  arcMissing,
  arcDataElsewhere,
  unknownForm,
  tooLarge,
  damaged,
  saved
};

// What a read finds in `found` and the states after it: "Found 3 Arc Spaces, 42 pinned tabs and 5 folders."
ArcExport foundExport();

class ViewRig {
 public:
  explicit ViewRig(tavolin::design::Shape shape = tavolin::design::Shape::rounded,
                   const QString& savedFileName = QStringLiteral("Arc export 2025-01-09.json"));

  ExporterModel& model() { return *model_; }
  ExporterView& view() { return *view_; }
  // The action signals the view emitted, in order: "saveToFile", "chooseArcFolder", "showInFinder <url>",
  // "joinWaitlist".
  QStringList& calls() { return calls_; }
  QUrl savedUrl() const { return savedUrl_; }

  // From a new model's `reading`, into the target state; the view is laid out again afterwards.
  void bring(Target target);
  // Starts a read of the usual folder / completes the oldest read still under way.
  void startRead();
  void completeRead(ArcReadOutcome outcome);
  void setArcInstalled(bool installed) { arcInstalled_ = installed; }
  // Runs after "saveToFile" is recorded, from inside the button's click.
  std::function<void()> onSaveToFile;

 private:
  QTemporaryDir folder_;
  QUrl savedUrl_;
  bool arcInstalled_ = false;
  int installedQuestions_ = 0;
  std::deque<PendingRead> pending_;
  QStringList calls_;
  std::unique_ptr<ExporterModel> model_;
  std::unique_ptr<ExporterView> view_;
};

// Lets window-system events, posted layout requests and deferred deletions run, as the event loop would
// before the next paint.
void settle();

// One element as assistive technology finds it: a leaf of the accessibility tree that is not hidden, with its
// rectangle in the view's coordinates. In reading order, top to bottom.
struct Shown {
  QString name;
  QAccessible::Role role;
  QRect rect;
};
QList<Shown> shownElements(ExporterView& view);
QStringList shownNames(ExporterView& view);

// A palette the appearance reads as dark: Window darker than WindowText.
QPalette darkPalette();

}  // namespace tavolin::exporter::test_support
