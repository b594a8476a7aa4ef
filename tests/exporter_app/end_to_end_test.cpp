// The window over the real importer and the real core: from "Arc isn't on this Mac." through choosing a
// folder to a saved file holding exactly the bytes the core produces.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/client/core_client.h"
#include "design_system/text_block.h"
#include "exporter/app/exporter_window_controller.h"
#include "exporter/model/exporter_model.h"
#include "exporter/model/importer.h"
#include "exporter/platform/platform_words.h"

namespace tavolin::exporter {
namespace {

// Answers inside the call, without waiting for the event loop, so a click on a button returns only
// after the choice was handed over. The fields must therefore be set before the press; an unset
// one is passed on as an empty answer.
class AnsweringDialogs final : public Dialogs {
 public:
  void chooseFolder(QWidget*, const OpenFolderRequest&, PanelAnswer answer) override { answer(folder); }
  void chooseSaveFile(QWidget*, const SaveFileRequest&, PanelAnswer answer) override { answer(file); }
  std::optional<QUrl> folder;
  std::optional<QUrl> file;
};

class NoDesktop final : public Desktop {
 public:
  void revealFile(const QUrl&) override {}
  void openWebPage(const QUrl&) override {}
};

// Says no for every identifier, so the outcome does not depend on what the test machine has
// installed.
class ArcMissing final : public Workspace {
 public:
  bool isApplicationInstalled(const QString&) const override { return false; }
};

// Runs the event loop until the model leaves `reading`.
void waitForRead(const ExporterModel& model) {
  // The limit is checked between rounds of events. Running out of time reports nothing here: the
  // function just returns, and the caller's assertion on the state is what fails.
  QElapsedTimer waited;
  waited.start();
  while (std::holds_alternative<state::Reading>(model.state()) && waited.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  // One more round delivers what the state change itself has queued, so the window is up to date
  // before its texts are read.
  QApplication::processEvents();
}

QStringList shownTexts(const QWidget& window) {
  QStringList texts;
  for (const auto* block : window.findChildren<tavolin::design::TextBlock*>()) {
    if (block->isVisible()) texts << block->text();
  }
  return texts;
}

// Clicks the first visible button with exactly this title. A missing button is a non-fatal
// failure, so the caller goes on to its own check of the state.
void press(const QWidget& window, const QString& title) {
  for (auto* button : window.findChildren<QAbstractButton*>()) {
    if (button->text() == title && button->isVisible()) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no visible button " << title.toStdString();
}

TEST(EndToEnd, FromNoArcToASavedExport) {
  QTemporaryDir dir;
  const QString fixture = QStringLiteral(TAVOLIN_FIXTURES "/arc-multi-profile");
  ExporterModel model(std::make_unique<Importer>(std::make_shared<ArcMissing>()),
                      std::make_unique<SaveFileWriter>());
  // The test keeps its own share of the dialogs, since the answers are filled in after the
  // controller has received them.
  auto dialogs = std::make_shared<AnsweringDialogs>();
  ExporterWindowController controller(model, tavolin::design::Shape::rounded, dialogs,
                                      std::make_shared<NoDesktop>());
  controller.window()->show();

  model.read(QUrl::fromLocalFile(dir.filePath("no Arc here/")));
  waitForRead(model);
  ASSERT_EQ(model.state(), ExporterState(state::NoArcData{false}));
  EXPECT_TRUE(shownTexts(*controller.window())
                  .contains(QStringLiteral("Arc isn’t on %1.").arg(tavolin::exporter::words().thisComputer)));

  dialogs->folder = QUrl::fromLocalFile(fixture + "/");
  press(*controller.window(), QStringLiteral("Choose Arc’s folder…"));
  waitForRead(model);
  ASSERT_EQ(model.state(), ExporterState(state::Found{}));
  EXPECT_TRUE(shownTexts(*controller.window())
                  .contains(QStringLiteral("Found 6 Arc Spaces, 82 pinned tabs and 23 folders.")));

  const QUrl target = QUrl::fromLocalFile(dir.filePath(model.suggestedFileName()));
  dialogs->file = target;
  press(*controller.window(), QStringLiteral("Save to a file…"));
  // No wait is needed here: the dialog answers within the click, and the file is expected to be
  // complete when the click returns.
  ASSERT_EQ(model.state(), ExporterState(state::Saved{target}));
  QFile saved(target.toLocalFile());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The folder is read a second time, directly through the core, and compared byte for byte. This
  // holds only while two reads of the same folder give identical output, so nothing such as the
  // current time may enter the file.
  EXPECT_EQ(saved.readAll(),
            QByteArray::fromStdString(tavolin::client::readArcFolder(fixture.toStdString()).file));
}

}  // namespace
}  // namespace tavolin::exporter
