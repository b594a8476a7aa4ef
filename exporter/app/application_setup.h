#pragma once
// What the application settles about itself once the application object exists and before any window does:
// its names (the desktop file name lets taskbars match the window to app.tavolin.Exporter.desktop), the
// mark as the icon of its windows, a palette that follows the appearance, and Qt's own settings kept out of
// the user's home folder. Read the application's own preference (the corner shape) before: see below.

namespace tavolin::exporter {

inline constexpr const char* desktopFileName = "app.tavolin.Exporter";

void setUpApplication();

// The application writes no settings, caches or logs, and neither may Qt on its behalf: its file dialog
// keeps a history and the last folder in the native user-scope settings of "QtProject", written whenever a
// dialog goes. Native user-scope settings made from now on live on the null device, where nothing is written
// and nothing is read back; the application reads its one preference before this, once, at start.
void sendQtsOwnSettingsNowhere();

}  // namespace tavolin::exporter
