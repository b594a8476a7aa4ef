#pragma once
// Files the command-line tool opens by name, as descriptors of the C runtime. On Windows a name is UTF-8 and
// is opened by its wide form, and every file is binary: no "\r" added before "\n", no Ctrl-Z taken as the
// end.

#include <string>
#include <string_view>

#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::cli {

// The descriptor, or -1 with errno set. `flags` as for open(2); the descriptor is never inherited.
int open_file(const std::string& path, int flags, int mode = 0666);

// Puts standard input and output in binary mode where the platform has another (Windows), so that no "\r" is
// added and a Ctrl-Z byte read is a byte like any other; nothing elsewhere.
void binary_standard_streams();

}  // namespace tavolin::cli
