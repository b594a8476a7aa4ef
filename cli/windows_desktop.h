#pragma once
// The desktop of a double-click on Windows: Arc's folder among its packages, the Downloads folder Windows
// names, Explorer to show the saved file, and the console Explorer opened for the program.
#ifdef _WIN32

#include <optional>
#include <string>

#include "cli/double_click_desktop.h"

namespace tavolin::cli {

// True when no other process shares this process's console: Windows opened it for this program, as it does
// when Explorer starts it. From cmd or PowerShell the console is theirs too, and the command line is used.
bool console_is_own();

class WindowsDesktop final : public DoubleClickDesktop {
 public:
  std::optional<std::string> arc_folder() override;
  std::optional<std::string> downloads_folder() override;
  bool show_in_folder(const std::string& file) override;
  void wait_for_enter() override;
};

}  // namespace tavolin::cli

#endif
