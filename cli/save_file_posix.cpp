#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "cli/file_descriptor.h"
#include "cli/save_file.h"
#include "cli/temporary_file_guard.h"

namespace tavolin::cli {

namespace {

WriteFailure system_error(int error) {
  return WriteFailure{std::strerror(error)};
}

// The file a path stands for: a symbolic link is followed to its end, relative links from the link's folder.
tavolin::Result<std::string, WriteFailure> followed(std::string path) {
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return system_error(errno);
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path =
        target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return system_error(ELOOP);
}

// What the process's umask leaves of 0666: the mode a newly created file gets.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in the folder for the bytes until they are complete. Short whatever the target's name, so that a
// target named as long as the file system allows can be saved.
std::string temporary_name(const std::string& folder) {
  static std::random_device random;
  std::string name = folder + "/.tavolin-";
  for (int i = 0; i < 6; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return name;
}

tavolin::Result<void, WriteFailure> fill(int descriptor, std::string_view bytes, mode_t mode) {
  if (auto written = write_all(descriptor, bytes); !written) return written;
  if (::fchmod(descriptor, mode) != 0 || ::fsync(descriptor) != 0) return system_error(errno);
  return {};
}

// Links the file open without a name under `name`: through /proc, which any user may do, or, without /proc,
// the descriptor itself, which takes the power to read any file. 0 or the error.
int link_unnamed(int descriptor, const std::string& name) {
  const std::string open_file = "/proc/self/fd/" + std::to_string(descriptor);
  if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return errno;
  return ::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// The temporary name over the target: the save's only step the target sees. On failure the temporary is
// removed. Interruptions wait, so that they find the temporary either still to remove or already gone.
tavolin::Result<void, WriteFailure> put_in_place(const std::string& temporary, const std::string& target,
                                                 tavolin::Result<void, WriteFailure> filled,
                                                 TemporaryFileGuard& guard) {
  const TemporaryFileGuard::Held held;
  if (filled && ::rename(temporary.c_str(), target.c_str()) != 0) filled = system_error(errno);
  if (!filled) ::unlink(temporary.c_str());
  guard.forget();
  return filled;
}

// The bytes written to a file that has no name until they are complete, so an interruption before that leaves
// nothing behind. Linking cannot replace a file: the complete file gets a temporary name, renamed over the
// target. No outcome when the file cannot be linked here (no /proc, no privilege): the caller saves another
// way.
std::optional<tavolin::Result<void, WriteFailure>> save_unnamed(int descriptor, const std::string& folder,
                                                                const std::string& target,
                                                                std::string_view bytes, mode_t mode,
                                                                TemporaryFileGuard& guard) {
  if (auto filled = fill(descriptor, bytes, mode); !filled) {
    ::close(descriptor);
    return filled;
  }
  std::string temporary;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temporary = temporary_name(folder);
    const TemporaryFileGuard::Held held;
    error = link_unnamed(descriptor, temporary);
    if (error == 0 && !guard.track(temporary)) {
      ::unlink(temporary.c_str());
      error = ENAMETOOLONG;
    }
  }
  const bool no_way_to_link = error != 0 && ::access("/proc/self/fd", F_OK) != 0;
  tavolin::Result<void, WriteFailure> closed;
  if (::close(descriptor) != 0) closed = system_error(errno);
  if (no_way_to_link) return std::nullopt;
  if (error != 0) return system_error(error);
  return put_in_place(temporary, target, std::move(closed), guard);
}

// Where the file system cannot hold a file without a name: a named temporary file from the start, which the
// guard removes if the process is interrupted.
tavolin::Result<void, WriteFailure> save_named(const std::string& folder, const std::string& target,
                                               std::string_view bytes, mode_t mode,
                                               TemporaryFileGuard& guard) {
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporary = temporary_name(folder);
    const TemporaryFileGuard::Held held;
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) return system_error(errno);
    if (descriptor >= 0 && !guard.track(temporary)) {
      ::close(descriptor);
      ::unlink(temporary.c_str());
      return system_error(ENAMETOOLONG);
    }
  }
  if (descriptor < 0) return system_error(EEXIST);
  auto filled = fill(descriptor, bytes, mode);
  if (::close(descriptor) != 0 && filled) filled = system_error(errno);
  return put_in_place(temporary, target, std::move(filled), guard);
}

}  // namespace

tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes) {
  const auto resolved = followed(path);
  if (!resolved) return resolved.error();
  const std::string& target = resolved.value();

  mode_t mode = new_file_mode();
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return system_error(EISDIR);
    if (!S_ISREG(status.st_mode)) return WriteFailure{"not a regular file"};
    if (::access(target.c_str(), W_OK) != 0) return system_error(errno);
    mode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    return system_error(errno);
  }

  const std::string folder = folder_of(target);
  TemporaryFileGuard guard;
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    if (auto saved = save_unnamed(unnamed, folder, target, bytes, mode, guard)) return *saved;
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    // EOPNOTSUPP: the file system has no unnamed files; EISDIR, EINVAL: the kernel does not know them.
    return system_error(errno);
  }
  return save_named(folder, target, bytes, mode, guard);
}

}  // namespace tavolin::cli
