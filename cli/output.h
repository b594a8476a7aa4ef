#pragma once
// Where the command-line tool puts export bytes.

#include <optional>
#include <string>
#include <string_view>

namespace tavolin::cli {

// Writes the bytes to the file; the error's description on failure.
std::optional<std::string> write_file(const std::string& path, std::string_view bytes);
// Writes the bytes to standard output; to a console, as text (console_stream.h).
std::optional<std::string> write_standard_output(std::string_view bytes);

}  // namespace tavolin::cli
