#pragma once
// What the export made by a double-click asks of the desktop it runs on: where Arc and the Downloads folder
// are, showing the saved file, and keeping the window open until the user has read it. Windows gives the
// real one (cli/windows_desktop.h); tests give their own.

#include <optional>
#include <string>

namespace tavolin::cli {

class DoubleClickDesktop {
 public:
  virtual ~DoubleClickDesktop() = default;

  // Arc's data folder for this user, UTF-8, as tavolin::client::usualArcFolder gives it; nothing when the
  // system names no such place.
  virtual std::optional<std::string> arc_folder() = 0;
  // The user's Downloads folder, UTF-8; nothing when the system names none.
  virtual std::optional<std::string> downloads_folder() = 0;
  // Opens the file's folder with the file selected. False when that could not be done; the file is saved
  // all the same.
  virtual bool show_in_folder(const std::string& file) = 0;
  // Returns once the user pressed Enter (or standard input ended), so a window opened for the program
  // stays until its text was read.
  virtual void wait_for_enter() = 0;
};

}  // namespace tavolin::cli
