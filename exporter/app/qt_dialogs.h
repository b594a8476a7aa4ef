#pragma once
// The exporter's panels as Qt's file dialogs.

#include "exporter/app/dialogs.h"

namespace tavolin::exporter {

// QFileDialog, created anew for each use and attached to the window.
class QtDialogs final : public Dialogs {
 public:
  void chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) override;
  void chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) override;
};

}  // namespace tavolin::exporter
