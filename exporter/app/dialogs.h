#pragma once
// The two panels of the exporter, behind a seam so tests can answer them: choosing Arc's folder and choosing
// where the export goes. Both are window-modal (sheets on macOS) and never block the caller: the answer
// arrives later on the main thread, empty when the user cancelled.

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace tavolin::exporter {

struct OpenFolderRequest {
  QString message;            // shown in the panel
  QString prompt;             // the confirming button's title
  QString startingDirectory;  // a local path
};

// A type the save panel offers: "Tavolin export" for "json" shows as "Tavolin export (*.json)".
struct FileType {
  QString name;
  QString extension;  // without a dot
  friend bool operator==(const FileType&, const FileType&) = default;
};

// The panel offers the types in order, the first one selected. The name's extension follows the type the user
// picks, so the chosen file's extension tells which type was chosen; a name typed with another offered type's
// extension keeps it.
struct SaveFileRequest {
  QString suggestedName;  // the name field
  QList<FileType> fileTypes;
  QString startingDirectory;  // a local path
};

using PanelAnswer = std::function<void(std::optional<QUrl>)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) = 0;
  virtual void chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) = 0;
};

}  // namespace tavolin::exporter
