#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavolin_cli {

namespace {

std::optional<std::string> write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::string(std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> write_file(const std::string& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return std::string(std::strerror(errno));
  auto failed = write_all(descriptor, bytes);
  if (::close(descriptor) != 0 && !failed) failed = std::string(std::strerror(errno));
  return failed;
}

std::optional<std::string> write_standard_output(std::string_view bytes) {
  return write_all(STDOUT_FILENO, bytes);
}

}  // namespace tavolin_cli
