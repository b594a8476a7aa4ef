#pragma once
// The exporter window over a real model and a source whose reads complete when the test says so, with its
// panels and the desktop answered by the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <deque>
#include <vector>

#include "exporter/app/exporter_window_controller.h"
#include "exporter/model/exporter_model.h"
#include "tests/exporter_model/fake_source.h"

namespace tavolin::exporter::test_support {

class FakeDialogs final : public Dialogs {
 public:
  void chooseFolder(QWidget* window, const OpenFolderRequest& request, PanelAnswer answer) override {
    EXPECT_NE(window, nullptr);
    folderRequests.push_back(request);
    answer(folderAnswer);
  }
  void chooseSaveFile(QWidget* window, const SaveFileRequest& request, PanelAnswer answer) override {
    EXPECT_NE(window, nullptr);
    saveRequests.push_back(request);
    answer(saveAnswer);
  }
  std::optional<QUrl> folderAnswer;
  std::optional<QUrl> saveAnswer;
  std::vector<OpenFolderRequest> folderRequests;
  std::vector<SaveFileRequest> saveRequests;
};

class FakeDesktop final : public Desktop {
 public:
  void revealFile(const QUrl& file) override { revealed.push_back(file); }
  void openWebPage(const QUrl& page) override { opened.push_back(page); }
  std::vector<QUrl> revealed;
  std::vector<QUrl> opened;
};

struct Harness {
  // `menu`, when given, becomes the window's menu bar; `panels`, when given, answer instead of `dialogs`.
  explicit Harness(QMenuBar* menu = nullptr, std::shared_ptr<Dialogs> panels = nullptr)
      : model(std::make_unique<FakeSource>(&arcInstalled, &questions, &pending),
              std::make_unique<SaveFileWriter>(), systemClock(), [this](auto) { return date; }),
        dialogs(std::make_shared<FakeDialogs>()),
        desktop(std::make_shared<FakeDesktop>()),
        controller(model, tavolin::design::Shape::rounded, panels ? std::move(panels) : dialogs, desktop,
                   menu) {}

  // The visible control with that title, once the window has shown what the last state change put in it.
  QAbstractButton* button(const QString& title) const {
    QApplication::processEvents();
    for (auto* b : controller.window()->findChildren<QAbstractButton*>()) {
      if (b->text() == title && b->isVisible()) return b;
    }
    return nullptr;
  }
  void press(const QString& title) {
    QAbstractButton* b = button(title);
    ASSERT_NE(b, nullptr) << title.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  }
  void completeRead(ArcReadOutcome outcome) {
    PendingRead read = std::move(pending.front());
    pending.pop_front();
    read.complete(std::move(outcome));
  }
  void found() {
    model.readUsualFolder();
    PendingRead read = std::move(pending.front());
    pending.pop_front();
    read.complete(ArcExport{1, 2, 3, "{\"format\": \"tavolin-sidebar\"}"});
  }

  bool arcInstalled = false;
  int questions = 0;
  std::deque<PendingRead> pending;
  CalendarDate date{2025, 1, 9};
  ExporterModel model;
  std::shared_ptr<FakeDialogs> dialogs;
  std::shared_ptr<FakeDesktop> desktop;
  ExporterWindowController controller;
};

}  // namespace tavolin::exporter::test_support
