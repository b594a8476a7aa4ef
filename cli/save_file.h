#pragma once
// Saving a file the way a careful editor does: the bytes go to a temporary file beside the target, which is
// synced and renamed over it, so the target is either untouched or complete. A target that is a folder, or
// that may not be written, is refused. POSIX: a new file gets the mode the umask allows, an existing one
// keeps its mode, a symbolic link is followed and its target replaced, and a target that is not a regular
// file is refused. Windows: an existing file is replaced keeping its attributes; a read-only one is refused.

#include <optional>
#include <string>
#include <string_view>

namespace tavolin_cli {

// The reason on failure, as one line: the system's description of the error, or "not a regular file".
std::optional<std::string> save_file(const std::string& path, std::string_view bytes);

}  // namespace tavolin_cli
