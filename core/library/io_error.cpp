#include "core/library/io_error.h"

#include <cerrno>

namespace tavolin_core::import {

ArcSidebarError io_error(int posix_error) {
  const auto readable = [](const char* reason) { return NotReadable{reason}; };
  switch (posix_error) {
    case ENOENT:
    case ENOTDIR:
      return NoArcData{};
    case EACCES:
    case EPERM:
      return readable("permission denied");
    case EISDIR:
      return readable("is a directory");
    case ELOOP:
      return readable("filesystem loop or indirection limit (e.g. symlink loop)");
    case ENAMETOOLONG:
      return readable("invalid filename");
    case EMFILE:
    case ENFILE:
      return readable("too many open files");
    case EIO:
      return readable("input/output error");
    case ENOMEM:
      return readable("out of memory");
    case EINVAL:
      return readable("invalid input parameter");
    case EBUSY:
      return readable("resource busy");
    case EAGAIN:
      return readable("operation would block");
    case ETIMEDOUT:
      return readable("timed out");
    case EDEADLK:
      return readable("deadlock");
#ifdef ESTALE  // not on Windows
    case ESTALE:
      return readable("stale network file handle");
#endif
    default:
      return readable("uncategorized error");
  }
}

}  // namespace tavolin_core::import
