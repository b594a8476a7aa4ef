// The real save panel (Qt's own dialog, offscreen): the two file types it offers, the name's extension
// following the type the user picks, and its list showing every column whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "exporter/app/qt_dialogs.h"

namespace tavolin::exporter {
namespace {

// Each test builds an OpenPanel, which asks QtDialogs for a save file in a temporary folder and
// then finds the QFileDialog that the call left open as a child of the window. The tests work that
// dialog's own widgets, looked up by object name, and end it with accept or reject; the callback
// then fills `answered` and `answer`. The order of `types` matters, because pickType goes by
// index: 0 is the json type, 1 the html one.
const QList<FileType> types = {{"Tavolin export", "json"}, {"Bookmarks for other browsers", "html"}};

// The callback captures `this`, so the object must stay alive and in place until its dialog has
// been answered.
struct OpenPanel {
  // `prepare` fills the folder before the panel reads it.
  explicit OpenPanel(const std::function<void(const QString& folder)>& prepare = {}) {
    if (prepare) prepare(folder.path());
    QtDialogs().chooseSaveFile(&window, {QStringLiteral("Arc export 2026-12-13.json"), types, folder.path()},
                               [this](std::optional<QUrl> file) {
                                 answered = true;
                                 answer = std::move(file);
                               });
    dialog = window.findChild<QFileDialog*>();
    // The tests look up children such as fileNameEdit and treeView, which only Qt's own widget
    // dialog has.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  QLineEdit* name() const { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
  // As the user picking the type in the panel's list, which the list announces twice: by index and by text.
  void pickType(int index) const {
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(list, nullptr);
    // setCurrentIndex does not emit the activated signals, which Qt keeps for a user's choice, so
    // they are emitted by hand below.
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(list->itemText(index));
  }

  QTemporaryDir folder;
  QWidget window;
  QFileDialog* dialog = nullptr;
  // Tells a cancelled panel from one still open: `answer` is empty in both cases.
  bool answered = false;
  std::optional<QUrl> answer;
};

TEST(SavePanel, OffersTheExportFirstAndTheBookmarksFile) {
  OpenPanel panel;
  ASSERT_NE(panel.dialog, nullptr);
  EXPECT_EQ(panel.dialog->nameFilters(),
            (QStringList{"Tavolin export (*.json)", "Bookmarks for other browsers (*.html)"}));
  EXPECT_EQ(panel.dialog->selectedNameFilter(), "Tavolin export (*.json)");
  ASSERT_NE(panel.name(), nullptr);
  EXPECT_EQ(panel.name()->text(), "Arc export 2026-12-13.json");
  panel.dialog->reject();
  EXPECT_TRUE(panel.answered);
  EXPECT_EQ(panel.answer, std::nullopt);
}

TEST(SavePanel, TheExtensionFollowsThePickedType) {
  OpenPanel panel;
  ASSERT_NE(panel.dialog, nullptr);
  panel.pickType(1);
  EXPECT_EQ(panel.name()->text(), "Arc export 2026-12-13.html");
  // Going back shows that the extension is replaced, not appended: the name returns to ".json"
  // rather than ending in ".html.json".
  panel.pickType(0);
  EXPECT_EQ(panel.name()->text(), "Arc export 2026-12-13.json");
  panel.pickType(1);
  // QFileDialog declares accept() protected while QDialog has it public; the call is virtual, so
  // QFileDialog's version still runs.
  static_cast<QDialog*>(panel.dialog)->accept();
  ASSERT_TRUE(panel.answered);
  ASSERT_TRUE(panel.answer.has_value());
  EXPECT_EQ(panel.answer->toLocalFile().toStdString(),
            panel.folder.filePath("Arc export 2026-12-13.html").toStdString());
}

TEST(SavePanel, ANameWithoutExtensionTakesThePickedTypes) {
  OpenPanel panel;
  ASSERT_NE(panel.dialog, nullptr);
  panel.pickType(1);
  // setText replaces the whole name, so "html" can only come from the picked type.
  panel.name()->setText(QStringLiteral("mine"));
  static_cast<QDialog*>(panel.dialog)->accept();
  ASSERT_TRUE(panel.answer.has_value());
  EXPECT_EQ(panel.answer->toLocalFile().toStdString(), panel.folder.filePath("mine.html").toStdString());
}

TEST(SavePanel, ShowsEveryColumnOfItsListWholeAtFirst) {
  // A folder and a file: their types and dates are wider than the sample texts Qt's dialog sizes its list
  // by.
  OpenPanel panel([](const QString& folder) {
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Earlier exports")));
    // The file is closed when the lambda returns, so its two bytes are on disk before the panel
    // opens.
    QFile file(folder + QStringLiteral("/Arc export 2026-12-12.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("{}"), 2);
  });
  ASSERT_NE(panel.dialog, nullptr);
  auto* list = panel.dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible()) << "the panel opens on its detailed list";
  auto* files = qobject_cast<QFileSystemModel*>(list->model());
  ASSERT_NE(files, nullptr);
  // The model gathers files on another thread and reports through the event loop, so the spy has
  // to be in place before events are processed.
  QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
  // Loads of other folders do not count. QDir values are compared, not texts, so a trailing slash
  // makes no difference.
  const auto read = [&] {
    return std::any_of(loaded.begin(), loaded.end(), [&](const QList<QVariant>& signal) {
      return QDir(signal.at(0).toString()) == QDir(panel.folder.path());
    });
  };
  while (!read()) ASSERT_TRUE(loaded.wait(5000)) << "the panel reads the folder";
  QApplication::processEvents();

  const QHeaderView* header = list->header();
  const int shown = list->viewport()->width();
  int last = -1;
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    SCOPED_TRACE(files->headerData(column, Qt::Horizontal).toString().toStdString());
    // The wider of the title and the widest entry. The cast is needed because QTreeView makes
    // sizeHintForColumn protected, while its base class has it public.
    const int needed = std::max(header->sectionSizeHint(column),
                                static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column));
    EXPECT_GE(header->sectionSize(column), needed) << "its title and every entry whole";
    last = column;
  }
  // Columns count from 0, so four visible ones end at 3. With none visible `last` stays -1 and the
  // loop would have checked nothing.
  ASSERT_GE(last, 3) << "name, size, type and date";
  // For example, a last column starting at 300 and 120 wide ends at 420, which the viewport must
  // be wide enough to hold.
  const int rightEdge = header->sectionViewportPosition(last) + header->sectionSize(last);
  EXPECT_LE(rightEdge, shown) << "the last column inside the list, the list " << shown << " pixels wide";
  panel.dialog->reject();
}

}  // namespace
}  // namespace tavolin::exporter
