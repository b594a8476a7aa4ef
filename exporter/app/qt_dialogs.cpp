#include "exporter/app/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <vector>

namespace tavolin::exporter {

namespace {

// Where the keyboard goes when a dialog closes is the window manager's choice, and after the save panel's
// "Do you want to replace it?" it has been seen to go to no window at all (X's focus left on the question,
// which no longer exists), leaving Tab and Return dead. The window the dialog was opened for asks for it
// back.
void giveBackTheKeyboard(QWidget& owner) {
  QWidget& window = *owner.window();
  window.raise();
  window.activateWindow();
}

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

// Shows the dialog window-modally and answers once, with the chosen URL or nothing; then hands the keyboard
// back to the window it was opened for.
void ask(QFileDialog* dialog, PanelAnswer answer) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  QObject::connect(
      dialog, &QFileDialog::finished, dialog,
      [dialog, owner = QPointer<QWidget>(dialog->parentWidget()), answer = std::move(answer)](int result) {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
          answer(chosen.first());
        } else {
          answer(std::nullopt);
        }
        if (owner) giveBackTheKeyboard(*owner);
      });
  dialog->open();
}

// A title is seen only where a window manager draws one, so Qt's own dialog shows the message above its
// contents: its grid moves down a row to make room. A native dialog (it has no layout) keeps the message as
// its title, which is what such dialogs show at their head.
void showMessageInside(QFileDialog& dialog, const QString& message) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  struct Placed {
    QLayoutItem* item;
    int row, column, rowSpan, columnSpan;
  };
  std::vector<Placed> placed;
  int columns = 1;
  while (grid->count() > 0) {
    Placed p{nullptr, 0, 0, 1, 1};
    grid->getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
    p.item = grid->takeAt(0);
    columns = std::max(columns, p.column + p.columnSpan);
    placed.push_back(p);
  }
  for (const Placed& p : placed) grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
  auto* label = new QLabel(message, &dialog);  // owned by the dialog
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, columns);
}

// Qt's own dialog gives its list's columns the width of sample texts, and its first size no more room than
// those need: the folder's own types and dates are wider, so the last columns end outside the list. Once the
// first folder is read, each column takes what its title and entries need and the panel widens by what the
// list then lacks, within the screen; what the user does with them afterwards stays theirs.
void fitListColumns(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* files = list == nullptr ? nullptr : qobject_cast<QFileSystemModel*>(list->model());
  if (files == nullptr) return;  // a native dialog draws its own list
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = QObject::connect(
      files, &QFileSystemModel::directoryLoaded, list, [&dialog, list, files, once](const QString& path) {
        if (QDir(path) != QDir(files->rootPath())) return;
        QObject::disconnect(*once);
        QHeaderView* header = list->header();
        for (int column = 1; column < header->count(); ++column) {
          const int needed = std::max(header->sectionSizeHint(column),
                                      static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column));
          if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
        }
        const int lacking = header->length() - list->viewport()->width();
        if (lacking <= 0) return;
        int width = dialog.width() + lacking;
        if (const QScreen* screen = dialog.screen())
          width = std::min(width, screen->availableGeometry().width());
        dialog.resize(width, dialog.height());
      });
}

}  // namespace

void QtDialogs::chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) {
  auto* dialog = new QFileDialog(window, request.message, request.startingDirectory);  // deleted on close
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setLabelText(QFileDialog::Accept, request.prompt);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  showMessageInside(*dialog, request.message);
  fitListColumns(*dialog);
  ask(dialog, std::move(answer));
}

void QtDialogs::chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) {
  auto* dialog = new QFileDialog(window, QString(), request.startingDirectory);  // deleted on close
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
  fitListColumns(*dialog);
  ask(dialog, std::move(answer));
}

}  // namespace tavolin::exporter
