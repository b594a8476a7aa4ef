#pragma once
// save_file with the call that replaces an existing target given, for tests that answer with the failures
// Wine never gives (see replace_file_windows.h).

#include <string>
#include <string_view>

#include "cli/replace_file_windows.h"
#include "cli/save_file.h"

namespace tavolin::cli {

tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes,
                                              ReplaceFileCall replace);

}  // namespace tavolin::cli
