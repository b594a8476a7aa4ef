#pragma once
// Where the command-line tool puts export bytes.

#include <string>
#include <string_view>

#include "cli/write_failure.h"
#include "core/support/result.h"

namespace tavolin::cli {

// Writes the bytes to the file.
tavolin::Result<void, WriteFailure> write_file(const std::string& path, std::string_view bytes);
// Writes the bytes to standard output; to a console, as text (console_stream.h).
tavolin::Result<void, WriteFailure> write_standard_output(std::string_view bytes);

}  // namespace tavolin::cli
