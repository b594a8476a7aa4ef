#pragma once
// What the application settles about itself once the application object exists and before any window does:
// its names (the desktop file name lets taskbars match the window to app.tavolin.Exporter.desktop), the
// mark as the icon of its windows, a palette that follows the appearance, and Qt's own settings kept out of
// the user's home folder.

namespace tavolin_exporter {

inline constexpr const char* desktopFileName = "app.tavolin.Exporter";

void setUpApplication();

// The application writes no settings, caches or logs, and neither may Qt on its behalf: its file dialog
// keeps a history and the last folder in the user-scope "QtProject" settings, written whenever a dialog goes.
// Settings made without naming a format (which is how Qt makes its own) go to the null device, where nothing
// is written and nothing is read back; the application reads its one preference in the native format.
void sendQtsOwnSettingsNowhere();

}  // namespace tavolin_exporter
