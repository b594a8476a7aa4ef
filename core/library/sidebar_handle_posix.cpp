#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/library/io_error.h"
#include "core/library/sidebar_handle.h"

namespace tavolin::library {

using boundary::ArcSidebarError;
using boundary::arc_sidebar_error::NoArcData;
using boundary::arc_sidebar_error::NotReadable;
using boundary::arc_sidebar_error::UnknownForm;

// The open is non-blocking, so that a FIFO without a writer cannot hang it; the reads block, so that a writer
// that pauses is waited for and the file is read to its end.
tavolin::Result<SidebarHandle, ArcSidebarError> SidebarHandle::open(const std::string& path) {
  int descriptor = -1;
  while (true) {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) break;
    if (errno != EINTR) return io_error(errno);
  }
  SidebarHandle file(descriptor, 0);
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return io_error(errno);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return io_error(errno);
  file.reported_size_ = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
  return file;
}

tavolin::Result<std::size_t, ArcSidebarError> SidebarHandle::read(char* into, std::size_t room) {
  while (true) {
    const ssize_t count = ::read(descriptor_, into, room);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return io_error(errno);
  }
}

void SidebarHandle::close() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

}  // namespace tavolin::library
