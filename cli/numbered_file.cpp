#include "cli/numbered_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/file_descriptor.h"
#include "cli/save_file.h"
#include "cli/utf8_path.h"

namespace tavolin::cli {

namespace {

// Far more files of one name than anyone makes in a day; past it something other than the user's own files
// keeps every name taken.
constexpr int most_numbers = 100;

// The `number`th name to try: the name itself, then "stem (2).ext", "stem (3).ext" ...
std::string numbered(std::string_view name, int number) {
  if (number == 1) return std::string(name);
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  return std::string(stem) + " (" + std::to_string(number) + ")" + std::string(extension);
}

}  // namespace

tavolin::Result<SavedAt, NotSaved> save_numbered_file(const std::string& folder, std::string_view name,
                                                      std::string_view bytes) {
  for (int number = 1; number <= most_numbers; ++number) {
    const std::string path =
        utf8_text((utf8_path(folder) / utf8_path(numbered(name, number))).make_preferred());
    // The name is claimed by creating the file, which fails for any name already taken; so the file that
    // save_file then replaces is the empty one made here, never one that was there before.
    const int claimed = open_file(path, O_WRONLY | O_CREAT | O_EXCL);
    if (claimed < 0) {
      // Windows says a folder of that name is a folder rather than that the name exists.
      if (errno == EEXIST || errno == EISDIR) continue;
      return NotSaved{path, std::strerror(errno)};
    }
    // Nothing was written to it, and save_file replaces it whole: a failure to close it loses nothing.
    ::close(claimed);
    if (const auto saved = save_file(path, bytes); !saved) {
      // The empty file is ours; the failure to report is the save's, whether or not it can be taken away.
      std::error_code not_removed;
      std::filesystem::remove(utf8_path(path), not_removed);
      return NotSaved{path, saved.error().why};
    }
    return SavedAt{path};
  }
  return NotSaved{folder, "every name from \"" + std::string(name) + "\" to \"" +
                              numbered(name, most_numbers) + "\" is taken"};
}

}  // namespace tavolin::cli
