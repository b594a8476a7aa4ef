#pragma once
// Saving into a folder the user did not choose a name in (Downloads): the file gets the suggested name, or,
// when that is taken, the first free one of "name (2).ext", "name (3).ext" ..., so nothing already there is
// ever replaced.

#include <string>
#include <string_view>

#include "core/support/result.h"

namespace tavolin::cli {

struct SavedAt {
  std::string path;  // UTF-8, in the platform's own form (backslashes on Windows)
};
struct NotSaved {
  std::string path;  // the name that was being written, or the folder when no name could be had
  std::string why;   // one line, as save_file gives it
};

// `name` has its extension after its last dot ("Arc export 2026-12-14.json").
tavolin::Result<SavedAt, NotSaved> save_numbered_file(const std::string& folder, std::string_view name,
                                                      std::string_view bytes);

}  // namespace tavolin::cli
