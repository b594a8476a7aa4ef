#include "exporter/app/qt_dialogs.h"

#include <QFileDialog>

namespace tavolin_exporter {

namespace {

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
  if (!request.extension.isEmpty()) {
    dialog->setNameFilter(request.extension.toUpper() + QStringLiteral(" (*.") + request.extension +
                          QLatin1Char(')'));
    dialog->setDefaultSuffix(request.extension);
  }
  dialog->selectFile(request.suggestedName);
  ask(dialog, std::move(answer));
}

}  // namespace tavolin_exporter
