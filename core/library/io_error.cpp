/*
 * Maps file-system error numbers to the import's errors through one table. The Windows function
 * translates most of its codes to an errno value and calls io_error, so both platforms share the
 * same wording; a reason changed here changes on both.
 */
#include "core/library/io_error.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavolin::library {

using boundary::ArcSidebarError;
using boundary::arc_sidebar_error::NoArcData;
using boundary::arc_sidebar_error::NotReadable;
using boundary::arc_sidebar_error::UnknownForm;

ArcSidebarError io_error(int posix_error) {
  const auto readable = [](const char* reason) { return NotReadable{reason}; };
  switch (posix_error) {
    // ENOTDIR means a part of the path is not a folder, so the sidebar can't exist there any more
    // than with ENOENT.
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
      // EWOULDBLOCK has the same value as EAGAIN on Linux and macOS, so a case of its own would be
      // a duplicate label there.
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

#ifdef _WIN32
ArcSidebarError windows_io_error(unsigned long windows_error) {
  switch (windows_error) {
    // Bad names, drives and network paths join the missing file here and end as NoArcData.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return io_error(ENOENT);
    case ERROR_ACCESS_DENIED:
      return io_error(EACCES);
    // Answered directly, since none of the reasons in io_error says that another program holds the
    // file.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return NotReadable{"in use by another program"};
    case ERROR_FILENAME_EXCED_RANGE:
      return io_error(ENAMETOOLONG);
    case ERROR_TOO_MANY_OPEN_FILES:
      return io_error(EMFILE);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return io_error(ENOMEM);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
      return io_error(EIO);
    case ERROR_INVALID_PARAMETER:
      return io_error(EINVAL);
    case ERROR_BUSY:
      return io_error(EBUSY);
    case ERROR_SEM_TIMEOUT:
      return io_error(ETIMEDOUT);
    case ERROR_CANT_RESOLVE_FILENAME:
      return io_error(ELOOP);
    default:
      // No case in io_error matches 0, so this takes its default and gives "uncategorized error".
      return io_error(0);
  }
}
#endif

}  // namespace tavolin::library
