#pragma once
// Assembles the application once the event loop can start: the menu, the importer (whose first core call runs
// the library's compatibility check before any window exists), the model, the window with the corner shape it
// is given, and the first read. Owns the window controller for the whole run.

#include <QMenuBar>
#include <QObject>
#include <memory>

#include "exporter/app/exporter_window_controller.h"
#include "exporter/model/exporter_model.h"

namespace tavolin::exporter {

class AppDelegate : public QObject {
  Q_OBJECT

 public:
  // `shape` is the user's corner shape, read before the application settled its settings.
  explicit AppDelegate(tavolin::design::Shape shape) : shape_(shape) {}

  void applicationDidFinishLaunching();

  ExporterWindowController* window() const { return window_.get(); }
  ExporterModel* model() const { return model_.get(); }

 private:
  tavolin::design::Shape shape_;
  std::unique_ptr<QMenuBar> menu_;
  std::unique_ptr<ExporterModel> model_;
  std::unique_ptr<ExporterWindowController> window_;
};

}  // namespace tavolin::exporter
