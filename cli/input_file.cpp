/*
 * Reads a whole file into memory, or gives the reason it could not. read_input_file takes a
 * descriptor from the platform's open_input, checks the size when the file is a regular one, then
 * reads in chunks to the end, counting as it goes. Every return after a successful open closes the
 * descriptor first.
 */
#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "core/front_end/windows_error_text.h"
#include "core/support/wide_text.h"
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

#include "cli/file_descriptor.h"

namespace tavolin::cli {

namespace {

Unreadable from_errno(int error) {
  std::string reason = std::generic_category().message(error);
  // Only the first letter is lowered: "No such file" becomes "no such file". The cast to unsigned
  // char keeps tolower defined for bytes above 127.
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return Unreadable{std::move(reason)};
}

Unreadable too_large() {
  return Unreadable{"larger than 256 MiB"};
}

// An empty result means there is no size to go by, after a failed fstat as well as for a device or
// pipe; the caller then relies on its running count.
std::optional<std::uint64_t> regular_file_size(int fd) {
#ifdef _WIN32
  struct _stat64 status {};
  if (::_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
#else
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
  return static_cast<std::uint64_t>(status.st_size);
}

#ifdef _WIN32
// Opened with Windows' own call and the path's long form, so that a file another program holds is told as in
// use rather than refused, and a long path is read where Windows' long-path setting is off.
tavolin::Result<int, Unreadable> open_input(const std::string& path) {
  const auto given = tavolin::wide_from_utf8(path);
  if (!given) return from_errno(EINVAL);
  const std::wstring wide = tavolin::openable_path(*given);
  // CreateFileW, called as below, refuses a folder as access denied, so folders are told apart
  // first.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return from_errno(EISDIR);
  }
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      return Unreadable{"in use by another program"};
    }
    std::string reason = tavolin::front_end::windows_error_text(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return Unreadable{std::move(reason)};
  }
  // On success the descriptor owns the handle and closing it closes both; on failure the handle is
  // still ours to close.
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    return from_errno(EMFILE);
  }
  return descriptor;
}
#else
tavolin::Result<int, Unreadable> open_input(const std::string& path) {
  const int fd = open_file(path, O_RDONLY);
  if (fd < 0) return from_errno(errno);
  return fd;
}
#endif

}  // namespace

tavolin::Result<std::string, Unreadable> read_input_file(const std::string& path) {
  const auto opened = open_input(path);
  if (!opened) return opened.error();
  const int fd = opened.value();
  // A file whose size is known is refused by it, before a byte is read; a device or a pipe is counted.
  if (const auto size = regular_file_size(fd); size && *size > max_input_bytes) {
    ::close(fd);
    return too_large();
  }
  std::string bytes;
  char chunk[1 << 16];
  while (true) {
    const auto got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may change errno, so the read's own error is kept first.
      const int error = errno;
      ::close(fd);
      return from_errno(error);
    }
    if (got == 0) break;
    // Checked before the append, so the text never grows past the limit: exactly 268435456 bytes
    // pass, one more is refused. This also stops a regular file that grew after its size was
    // taken.
    if (bytes.size() + static_cast<std::size_t>(got) > max_input_bytes) {
      ::close(fd);
      return too_large();
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace tavolin::cli
