#pragma once
// How many file descriptors the process holds: read_arc_folder must close the sidebar file on every path.

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace tavolin_test {

inline std::size_t open_descriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
}

}  // namespace tavolin_test
