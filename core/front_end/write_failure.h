#pragma once
// Why bytes the programs meant to write were not written, for the line that reports it.

#include <string>

namespace tavolin::front_end {

struct WriteFailure {
  // One line: the system's description of the error (POSIX: strerror's; Windows: our own, from
  // windows_error_text.h), or our own words where the system has none ("not a regular file").
  std::string why;
};

}  // namespace tavolin::front_end
