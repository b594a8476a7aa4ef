#include "cli/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/file_descriptor.h"

namespace tavolin_cli {

namespace {

std::string system_error(int error) {
  return std::string(std::strerror(error));
}

// The file a path stands for: a symbolic link is followed to its end, relative links from the link's folder.
std::optional<std::string> followed(std::string path, int& error) {
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      error = errno;
      return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path =
        target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  error = ELOOP;
  return std::nullopt;
}

// What the process's umask leaves of 0666: the mode a newly created file gets.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> save_file(const std::string& path, std::string_view bytes) {
  int error = 0;
  const auto target = followed(path, error);
  if (!target) return system_error(error);

  mode_t mode = new_file_mode();
  struct stat status {};
  if (::stat(target->c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return system_error(EISDIR);
    if (!S_ISREG(status.st_mode)) return std::string("not a regular file");
    if (::access(target->c_str(), W_OK) != 0) return system_error(errno);
    mode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    return system_error(errno);
  }

  std::string temporary = *target + ".XXXXXX";
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return system_error(errno);
  auto failed = write_all(descriptor, bytes);
  if (!failed && ::fchmod(descriptor, mode) != 0) failed = system_error(errno);
  if (!failed && ::fsync(descriptor) != 0) failed = system_error(errno);
  if (::close(descriptor) != 0 && !failed) failed = system_error(errno);
  if (!failed && ::rename(temporary.c_str(), target->c_str()) != 0) failed = system_error(errno);
  if (failed) ::unlink(temporary.c_str());
  return failed;
}

}  // namespace tavolin_cli
