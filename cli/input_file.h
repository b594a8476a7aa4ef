#pragma once
// Reading a file the user names on the command line (a saved export), whole.

#include <cstddef>
#include <string>

#include "core/support/result.h"

namespace tavolin::cli {

struct Unreadable {
  std::string reason;  // short and lower-case, e.g. "no such file or directory"
};

// Files beyond this are no export a sidebar could have made; refusing them keeps a device like /dev/zero from
// filling memory.
inline constexpr std::size_t max_input_bytes = std::size_t{256} << 20;

tavolin::Result<std::string, Unreadable> read_input_file(const std::string& path);

}  // namespace tavolin::cli
