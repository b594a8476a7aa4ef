#include "exporter/app/app_delegate.h"

#include <QApplication>

#include "exporter/app/main_menu.h"
#include "exporter/app/qt_dialogs.h"
#include "exporter/model/importer.h"
#include "exporter/platform/file_writer.h"
#if defined(TAVOLIN_LINUX_DESKTOP)
#include "exporter/app/freedesktop_desktop.h"
#include "exporter/platform/desktop_entry_workspace.h"
#else
#include "exporter/app/services_desktop.h"
#include "exporter/platform/portable_workspace.h"
#endif

namespace tavolin::exporter {
namespace {

// The desktop of this build: the freedesktop conventions on the Linux desktop, Qt's portable services
// elsewhere.
#if defined(TAVOLIN_LINUX_DESKTOP)
using PlatformWorkspace = DesktopEntryWorkspace;
using PlatformDesktop = FreedesktopDesktop;
#else
using PlatformWorkspace = PortableWorkspace;
using PlatformDesktop = ServicesDesktop;
#endif

}  // namespace

void AppDelegate::applicationDidFinishLaunching() {
  menu_ = MainMenu::make();
  auto importer = std::make_unique<Importer>(std::make_shared<PlatformWorkspace>());
  model_ = std::make_unique<ExporterModel>(std::move(importer), std::make_unique<SaveFileWriter>());
#if defined(Q_OS_MACOS)
  QMenuBar* inWindowMenu = nullptr;  // a parentless menu bar is the application's menu bar
#else
  QMenuBar* inWindowMenu = menu_.release();  // the window's layout owns it from here
#endif
  window_ = std::make_unique<ExporterWindowController>(*model_, shape_, std::make_shared<QtDialogs>(),
                                                       std::make_shared<PlatformDesktop>(), inWindowMenu);
  window_->window()->show();
  window_->start();
  window_->window()->raise();
  window_->window()->activateWindow();
}

}  // namespace tavolin::exporter
