// The real save panel (Qt's own dialog, offscreen): the two file types it offers, and the name's extension
// following the type the user picks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <optional>

#include "exporter/app/qt_dialogs.h"

namespace tavolin::exporter {
namespace {

const QList<FileType> types = {{"Tavolin export", "json"}, {"Bookmarks for other browsers", "html"}};

struct OpenPanel {
  OpenPanel() {
    QtDialogs().chooseSaveFile(&window, {QStringLiteral("Arc export 2026-12-13.json"), types, folder.path()},
                               [this](std::optional<QUrl> file) {
                                 answered = true;
                                 answer = std::move(file);
                               });
    dialog = window.findChild<QFileDialog*>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  QLineEdit* name() const { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
  // As the user picking the type in the panel's list, which the list announces twice: by index and by text.
  void pickType(int index) const {
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(list->itemText(index));
  }

  QTemporaryDir folder;
  QWidget window;
  QFileDialog* dialog = nullptr;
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
  panel.pickType(0);
  EXPECT_EQ(panel.name()->text(), "Arc export 2026-12-13.json");
  panel.pickType(1);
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
  panel.name()->setText(QStringLiteral("mine"));
  static_cast<QDialog*>(panel.dialog)->accept();
  ASSERT_TRUE(panel.answer.has_value());
  EXPECT_EQ(panel.answer->toLocalFile().toStdString(), panel.folder.filePath("mine.html").toStdString());
}

}  // namespace
}  // namespace tavolin::exporter
