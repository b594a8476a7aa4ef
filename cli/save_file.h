#pragma once
// Saving a file the way a careful editor does: the bytes go to a temporary file in the target's folder, which
// is synced and renamed over it, so the target is either untouched or complete, and an interruption leaves
// nothing else behind (on Linux the file has no name until it is complete; a named one is removed by
// TemporaryFileGuard). The temporary name is short, so any name the file system allows can be the target's.
// A target that is a folder, or that may not be written, is refused. POSIX: a new file gets the mode the
// umask allows, an existing one keeps its mode, a symbolic link is followed and its target replaced, and a
// target that is not a regular file is refused. Windows: an existing file is replaced keeping its attributes;
// a read-only one is refused.

#include <string>
#include <string_view>

#include "cli/write_failure.h"
#include "core/support/result.h"

namespace tavolin::cli {

// The failure's `why` is the error's description, or "not a regular file".
tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes);

}  // namespace tavolin::cli
