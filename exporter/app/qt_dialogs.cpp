#include "exporter/app/qt_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace tavolin_exporter {

namespace {

QString filterOf(const FileType& type) {
  return type.name + QStringLiteral(" (*.") + type.extension + QLatin1Char(')');
}

// The name with `type`'s extension in place of another offered type's, or added when it has none of them.
QString withExtension(const QString& name, const FileType& type, const QList<FileType>& types) {
  for (const FileType& other : types) {
    const QString suffix = QLatin1Char('.') + other.extension;
    if (name.endsWith(suffix, Qt::CaseInsensitive))
      return name.chopped(suffix.size()) + QLatin1Char('.') + type.extension;
  }
  return name.isEmpty() ? name : name + QLatin1Char('.') + type.extension;
}

// Shows the dialog window-modally and answers once, with the chosen URL or nothing.
void ask(QFileDialog* dialog, PanelAnswer answer) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
    const QList<QUrl> chosen = dialog->selectedUrls();
    if (result == QDialog::Accepted && !chosen.isEmpty()) {
      answer(chosen.first());
    } else {
      answer(std::nullopt);
    }
  });
  dialog->open();
}

}  // namespace

void QtDialogs::chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) {
  auto* dialog = new QFileDialog(window, request.message, request.startingDirectory);  // deleted on close
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setLabelText(QFileDialog::Accept, request.prompt);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  ask(dialog, std::move(answer));
}

void QtDialogs::chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) {
  auto* dialog = new QFileDialog(window);  // deleted on close
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const FileType& type : request.fileTypes) filters << filterOf(type);
  dialog->setNameFilters(filters);
  if (!request.fileTypes.isEmpty()) {
    dialog->selectNameFilter(filters.front());
    dialog->setDefaultSuffix(request.fileTypes.front().extension);
  }
  dialog->selectFile(request.suggestedName);
  // Picking another type carries the name over with that type's extension.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                   [dialog, types = request.fileTypes](const QString& filter) {
                     const auto type = std::find_if(types.begin(), types.end(),
                                                    [&](const FileType& t) { return filterOf(t) == filter; });
                     if (type == types.end()) return;
                     dialog->setDefaultSuffix(type->extension);
                     const QStringList typed = dialog->selectedFiles();
                     if (typed.size() == 1)
                       dialog->selectFile(withExtension(QFileInfo(typed.front()).fileName(), *type, types));
                   });
  ask(dialog, std::move(answer));
}

}  // namespace tavolin_exporter
