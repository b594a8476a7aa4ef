#include "exporter/app/app_delegate.h"

#include <QApplication>

#include "exporter/app/main_menu.h"
#include "exporter/bridge/importer.h"
#include "exporter/platform/qt_background.h"
#include "exporter/platform/workspace.h"

namespace tavolin_exporter {

void AppDelegate::applicationDidFinishLaunching() {
  menu_ = MainMenu::make();
  auto importer =
      std::make_unique<Importer>(std::make_shared<QtBackground>(), std::make_shared<DesktopEntryWorkspace>());
  model_ = std::make_unique<ExporterModel>(std::move(importer), std::make_unique<SaveFileWriter>());
  const tavolin_design::Shape shape = tavolin_design::currentShape();
#if defined(Q_OS_MACOS)
  QMenuBar* inWindowMenu = nullptr;  // a parentless menu bar is the application's menu bar
#else
  QMenuBar* inWindowMenu = menu_.release();  // the window's layout owns it from here
#endif
  window_ = std::make_unique<ExporterWindowController>(*model_, shape, std::make_shared<QtDialogs>(),
                                                       std::make_shared<FreedesktopDesktop>(), inWindowMenu);
  window_->window()->show();
  window_->start();
  window_->window()->raise();
  window_->window()->activateWindow();
}

}  // namespace tavolin_exporter
