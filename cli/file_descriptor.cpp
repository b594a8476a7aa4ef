/*
 * Opens files by UTF-8 name and gives callers one convention on both platforms: a descriptor, or
 * -1 with the cause in errno, even where Windows reports that cause differently.
 */
#include "cli/file_descriptor.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>

#include "core/support/wide_text.h"
#else
#include <unistd.h>
#endif

namespace tavolin::cli {

int open_file(const std::string& path, int flags, int mode) {
#ifdef _WIN32
  const auto wide = tavolin::wide_from_utf8(path);
  // A name with no wide form never reaches the runtime, so errno has to be set by hand.
  if (!wide) {
    errno = EINVAL;
    return -1;
  }
  const int descriptor = ::_wopen(wide->c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
  // The runtime refuses a folder as "permission denied"; say what it is, as POSIX systems do.
  if (descriptor < 0 && errno == EACCES) {
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
  }
  return descriptor;
#else
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
#endif
}

void binary_standard_streams() {
#ifdef _WIN32
  // Text already buffered goes out under the old mode before the switch.
  std::fflush(stdout);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stdin), _O_BINARY);
#endif
}

}  // namespace tavolin::cli
