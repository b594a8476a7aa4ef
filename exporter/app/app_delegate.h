#pragma once
// Assembles the application once the event loop can start: the menu, the importer (whose first core call runs
// the library's compatibility check before any window exists), the model, the corner shape, the window, and
// the first read. Owns the window controller for the whole run.

#include <QMenuBar>
#include <QObject>
#include <memory>

#include "exporter/app/exporter_window_controller.h"
#include "exporter/model/exporter_model.h"

namespace tavolin_exporter {

class AppDelegate : public QObject {
  Q_OBJECT

 public:
  void applicationDidFinishLaunching();

  ExporterWindowController* window() const { return window_.get(); }
  ExporterModel* model() const { return model_.get(); }

 private:
  std::unique_ptr<QMenuBar> menu_;
  std::unique_ptr<ExporterModel> model_;
  std::unique_ptr<ExporterWindowController> window_;
};

}  // namespace tavolin_exporter
