/*
 * Turns a Windows error code into a fixed phrase with one switch; it keeps no state and asks the
 * system nothing, so the same code gives the same text anywhere.
 */
#include "core/front_end/windows_error_text.h"

namespace tavolin::front_end {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's winerror.h lacks.
constexpr DWORD disk_quota_exceeded = 1295;

}  // namespace

// The caller must have taken the code from GetLastError before another call could change it.
// Several codes share a phrase, so a decision such as replace_file's on 1176 has to be made on the
// number, not on this text.
std::string windows_error_text(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANT_ACCESS_FILE:
      return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    // A second label with the macro's name would not compile where a header defines it, since both
    // are 1295.
    case disk_quota_exceeded:
      return "Disk quota exceeded";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return "invalid file name";
    case ERROR_DIRECTORY:
      return "Not a directory";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return "File name too long";
    case ERROR_FILE_TOO_LARGE:
      return "File too large";
    case ERROR_WRITE_PROTECT:
      return "Read-only file system";
    case ERROR_NOT_READY:
      return "device not ready";
    case ERROR_NOT_SAME_DEVICE:
      return "Invalid cross-device link";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "File exists";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "Too many open files";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "Cannot allocate memory";
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
      return "Input/output error";
    case ERROR_INVALID_PARAMETER:
      return "Invalid argument";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return "network path not found";
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
      return "Network is unreachable";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_BUSY:
    case ERROR_DEV_NOT_EXIST:
      return "network error";
    case ERROR_SEM_TIMEOUT:
      return "Connection timed out";
    case ERROR_BAD_DEV_TYPE:
    case ERROR_BAD_DEVICE:
      return "a device, not a file";
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return "the old file could not be replaced; it is kept as it was";
    // A 1176 that replace_file mends by moving the replacement into place comes back from it as
    // ERROR_SUCCESS, not as this code.
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return "the new file could not be put in place; the old one is kept";
    default:
      // Printed as an unsigned decimal: 1314 gives "Windows error 1314". ERROR_SUCCESS has no
      // label and would give "Windows error 0", so ask only after a failure.
      return "Windows error " + std::to_string(error);
  }
}

}  // namespace tavolin::front_end
