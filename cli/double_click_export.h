#pragma once
// What tavolin-core does when Explorer starts it with no arguments (a double-click): the export a Windows
// user wants, with nothing to type. It reads Arc's folder, saves the export and a bookmarks file made from it
// into Downloads under today's suggested names (numbered when taken, never replacing a file), names both,
// shows the export in its folder, and keeps the window open until Enter, whatever happened.

#include <ostream>

#include "cli/double_click_desktop.h"
#include "core/support/local_date.h"

namespace tavolin::cli {

// The text goes to `out` in UTF-8. The exit status is the commands': 0 both files saved, 1 a file could not
// be saved, 3 no Arc data, 4 the sidebar not readable, 5 a form not understood, 6 the core failed.
int export_on_double_click(DoubleClickDesktop& desktop, std::ostream& out,
                           const tavolin::CalendarDate& today);

}  // namespace tavolin::cli
