#pragma once
// The two panels of the exporter, behind a seam so tests can answer them: choosing Arc's folder and choosing
// where the export goes. Both are window-modal (sheets on macOS) and never block the caller: the answer
// arrives later on the main thread, empty when the user cancelled.

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace tavolin_exporter {

struct OpenFolderRequest {
  QString message;            // shown in the panel
  QString prompt;             // the confirming button's title
  QString startingDirectory;  // a local path
};

struct SaveFileRequest {
  QString suggestedName;      // the name field
  QString extension;          // the file type, without a dot
  QString startingDirectory;  // a local path
};

using PanelAnswer = std::function<void(std::optional<QUrl>)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) = 0;
  virtual void chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) = 0;
};

}  // namespace tavolin_exporter
