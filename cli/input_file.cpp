#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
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
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return Unreadable{std::move(reason)};
}

Unreadable too_large() {
  return Unreadable{"larger than 256 MiB"};
}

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

}  // namespace

tavolin::Result<std::string, Unreadable> read_input_file(const std::string& path) {
  const int fd = open_file(path, O_RDONLY);
  if (fd < 0) return from_errno(errno);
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
      const int error = errno;
      ::close(fd);
      return from_errno(error);
    }
    if (got == 0) break;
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
