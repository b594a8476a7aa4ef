#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "core/library/io_error.h"
#include "core/library/sidebar_file.h"
#include "core/support/wide_text.h"

namespace tavolin_core::import {

namespace {

// The C runtime reads at most INT_MAX bytes a call.
constexpr std::size_t most_per_read = std::size_t{1} << 30;

}  // namespace

// Binary, so that no byte is translated and Ctrl-Z does not end the file; by wide path, so that any folder
// name works, not only those of the ANSI code page.
tavolin::Result<SidebarFile, ArcSidebarError> SidebarFile::open(const std::string& path) {
  const auto wide = tavolin::wide_from_utf8(path);
  if (!wide) return io_error(EINVAL);
  // The runtime refuses to open a folder with "permission denied"; the user should hear what it is.
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return io_error(EISDIR);
  }
  const int descriptor = ::_wopen(wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) return io_error(errno);
  SidebarFile file(descriptor, 0);
  struct _stat64 status {};
  if (::_fstat64(descriptor, &status) != 0) return io_error(errno);
  file.reported_size_ = static_cast<std::uint64_t>(std::max<__int64>(status.st_size, 0));
  return file;
}

tavolin::Result<std::size_t, ArcSidebarError> SidebarFile::read(char* into, std::size_t room) {
  const int count = ::_read(descriptor_, into, static_cast<unsigned>(std::min(room, most_per_read)));
  if (count < 0) return io_error(errno);
  return static_cast<std::size_t>(count);
}

void SidebarFile::close() {
  if (descriptor_ >= 0) ::_close(std::exchange(descriptor_, -1));
}

}  // namespace tavolin_core::import
