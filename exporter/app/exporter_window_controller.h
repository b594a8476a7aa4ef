#pragma once
// Owns the exporter's one window: builds it around the exporter view, connects the view's four action signals
// to the panels, the model and the desktop, starts the first read, and runs the open and save panels. Main
// thread only.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "design_system/shape.h"
#include "exporter/app/desktop.h"
#include "exporter/app/dialogs.h"

class QMenuBar;
class QWidget;

namespace tavolin::exporter {

class ExporterModel;

class ExporterWindowController : public QObject {
  Q_OBJECT

 public:
  // The product's waitlist page.
  static constexpr const char* waitlistAddress = "https://tavolin.app/waitlist#join";

  // Builds the window (440 wide, as tall as its content, titled "Tavolin Exporter" with the mark as its icon,
  // not resizable and without a maximize button, centred);
  // does not show it. `menu`, when given, becomes the window's menu bar where menus live in windows.
  ExporterWindowController(ExporterModel& model, tavolin::design::Shape shape,
                           std::shared_ptr<Dialogs> dialogs, std::shared_ptr<Desktop> desktop,
                           QMenuBar* menu = nullptr, QObject* parent = nullptr);
  ~ExporterWindowController() override;

  QWidget* window() const { return window_.get(); }
  // Starts the read of Arc's usual folder and returns at once.
  void start();

  // The nearest existing folder at or above `folder`; stops at the root.
  static QString startingDirectory(const QUrl& folder);
  // Where the save panel opens: the folder of the last file chosen in it during this run, else the user's
  // documents folder, else the home folder.
  QString saveStartingDirectory() const;

 private:
  void showOpenPanel();
  void showSavePanel();

  ExporterModel& model_;
  std::shared_ptr<Dialogs> dialogs_;
  std::shared_ptr<Desktop> desktop_;
  std::unique_ptr<QWidget> window_;
  QString lastSaveFolder_;
};

}  // namespace tavolin::exporter
