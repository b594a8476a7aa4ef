#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "core/front_end/temporary_file_guard.h"
#include "core/front_end/write_all.h"
#include "core/front_end/write_target.h"

namespace tavolin::front_end {

namespace {

#ifdef O_PATH
constexpr int folder_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

WriteFailure system_error(int error) {
  return WriteFailure{std::strerror(error)};
}

FileIdentity identity_of(const struct stat& status) {
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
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

// A name in the folder for the bytes until they are complete. Short whatever the target's name, so that a
// target named as long as the file system allows can be saved.
std::string temporary_name() {
  static std::random_device random;
  std::string name = ".tavolin-";
  for (int i = 0; i < 6; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return name;
}

}  // namespace

class ResolvedTarget {
 public:
  ResolvedTarget(std::string resolved_folder, int opened, std::string leaf)
      : folder_path(std::move(resolved_folder)), folder(opened), name(std::move(leaf)) {}
  ResolvedTarget(const ResolvedTarget&) = delete;
  ResolvedTarget& operator=(const ResolvedTarget&) = delete;
  ~ResolvedTarget() { ::close(folder); }

  std::string folder_path;  // as resolved, for messages and for the interruption handler
  int folder;               // the folder itself: every call below is made relative to it
  std::string name;
};

void ResolvedTargetDeleter::operator()(ResolvedTarget* target) const {
  std::default_delete<ResolvedTarget>()(target);
}

tavolin::Result<ResolvedTargetPointer, WriteFailure> resolve_target(const std::string& path) {
  if (path.empty()) return system_error(ENOENT);
  const auto resolved = followed(path);
  if (!resolved) return resolved.error();
  const std::string& target = resolved.value();
  const std::size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return system_error(EISDIR);
  const int opened = ::open(folder.c_str(), folder_flags);
  if (opened < 0) return system_error(errno);
  return ResolvedTargetPointer(new ResolvedTarget(std::move(folder), opened, std::move(name)));
}

std::string written_path(const ResolvedTarget& target) {
  if (target.folder_path == ".") return target.name;
  if (target.folder_path == "/") return "/" + target.name;
  return target.folder_path + "/" + target.name;
}

tavolin::Result<TargetPlace, WriteFailure> place_of(const ResolvedTarget& target) {
  TargetPlace place;
  place.name = target.name;
  struct stat status {};
  if (::fstat(target.folder, &status) != 0) return system_error(errno);
  place.folder = identity_of(status);
  place.folder_holds_arc_sidebar = ::fstatat(target.folder, "StorableSidebar.json", &status, 0) == 0;
  if (::fstatat(target.folder, target.name.c_str(), &status, 0) == 0) {
    if (S_ISDIR(status.st_mode)) return system_error(EISDIR);
    if (!S_ISREG(status.st_mode)) return WriteFailure{"not a regular file"};
    if (::faccessat(target.folder, target.name.c_str(), W_OK, 0) != 0) return system_error(errno);
    place.file = identity_of(status);
  } else if (errno != ENOENT) {
    return system_error(errno);
  }
  return place;
}

bool name_taken(const ResolvedTarget& target) {
  struct stat status {};
  return ::fstatat(target.folder, target.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<StandardOutputFile> standard_stream_file(StandardStream stream) {
  const int descriptor = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  StandardOutputFile file{identity_of(status), std::nullopt, status.st_size == 0};
  // Its path: macOS tells through fcntl, Linux through /proc.
  std::string where(4096, '\0');
#ifdef F_GETPATH
  const ssize_t length = ::fcntl(descriptor, F_GETPATH, where.data()) == 0
                             ? static_cast<ssize_t>(std::strlen(where.c_str()))
                             : -1;
#else
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = ::readlink(link.c_str(), where.data(), where.size());
#endif
  if (length > 0 && static_cast<std::size_t>(length) < where.size() && where[0] == '/') {
    where.resize(static_cast<std::size_t>(length));
    file.path = std::move(where);
  }
  return file;
}

// The bytes, complete and synced, in a file of the target's folder: without a name where the file system
// allows (Linux's O_TMPFILE, so an interruption before the swap leaves nothing), else under a temporary name
// the guard removes when the process is interrupted.
class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    const TemporaryFileGuard::Held held;
    if (unnamed >= 0) ::close(unnamed);
    if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
    guard.forget();
  }

  TemporaryFileGuard guard;
  int folder = -1;        // the target's folder, owned by the target
  int unnamed = -1;       // the file without a name, until it has one
  std::string temporary;  // the file's temporary name in the folder, while it has one
};

void PendingFileDeleter::operator()(PendingFile* file) const {
  std::default_delete<PendingFile>()(file);
}

namespace {

tavolin::Result<void, WriteFailure> fill(int descriptor, std::string_view bytes, mode_t mode) {
  if (auto written = write_all(descriptor, bytes); !written) return written;
  if (::fchmod(descriptor, mode) != 0 || ::fsync(descriptor) != 0) return system_error(errno);
  return {};
}

// The unnamed file linked under `name` in the folder: through /proc, which any user may do, or, without
// /proc, the descriptor itself, which takes the power to read any file. 0 or the error.
int link_unnamed(int descriptor, int folder, const std::string& name) {
#ifndef AT_EMPTY_PATH
  static_cast<void>(descriptor);
  static_cast<void>(folder);
  static_cast<void>(name);
  return EOPNOTSUPP;  // no unnamed files where there is no way to name one
#else
  const std::string open_file = "/proc/self/fd/" + std::to_string(descriptor);
  if (::linkat(AT_FDCWD, open_file.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return errno;
  return ::linkat(descriptor, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
#endif
}

// A named temporary file, created and told to the guard as one step.
tavolin::Result<int, WriteFailure> create_named(PendingFile& pending, const ResolvedTarget& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporary_name();
    const TemporaryFileGuard::Held held;
    const int descriptor =
        ::openat(target.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) return system_error(errno);
    pending.temporary = name;
    if (!pending.guard.track(target.folder_path + "/" + name)) {
      ::close(descriptor);
      return system_error(ENAMETOOLONG);
    }
    return descriptor;
  }
  return system_error(EEXIST);
}

}  // namespace

tavolin::Result<PendingFilePointer, WriteFailure> write_pending(const ResolvedTarget& target,
                                                                std::string_view bytes, bool replacing) {
  mode_t mode = new_file_mode();
  struct stat status {};
  if (replacing && ::fstatat(target.folder, target.name.c_str(), &status, 0) == 0)
    mode = status.st_mode & 07777;

  PendingFilePointer pending(new PendingFile);
  pending->folder = target.folder;
#ifdef O_TMPFILE
  const int unnamed = ::openat(target.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    pending->unnamed = unnamed;
    if (auto filled = fill(unnamed, bytes, mode); !filled) return filled.error();
    return pending;
  }
  // EOPNOTSUPP: the file system has no unnamed files; EISDIR, EINVAL: the kernel does not know them.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return system_error(errno);
#endif
  const auto created = create_named(*pending, target);
  if (!created) return created.error();
  auto filled = fill(created.value(), bytes, mode);
  if (::close(created.value()) != 0 && filled) filled = system_error(errno);
  if (!filled) return filled.error();
  return pending;
}

namespace {

// The unnamed file gets a temporary name; linking could not replace the target.
tavolin::Result<void, WriteFailure> name_unnamed(PendingFile& pending, const ResolvedTarget& target) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = temporary_name();
    const TemporaryFileGuard::Held held;
    error = link_unnamed(pending.unnamed, target.folder, name);
    if (error != 0) continue;
    pending.temporary = name;
    if (!pending.guard.track(target.folder_path + "/" + name)) error = ENAMETOOLONG;
  }
  if (error != 0) return system_error(error);
  const int descriptor = std::exchange(pending.unnamed, -1);
  if (::close(descriptor) != 0) return system_error(errno);
  return {};
}

}  // namespace

tavolin::Result<void, WriteFailure> replace_with(PendingFile& pending, const ResolvedTarget& target) {
  if (pending.unnamed >= 0) {
    if (auto named = name_unnamed(pending, target); !named) return named;
  }
  // An interruption waits, so that it finds the temporary file either still to remove or already gone.
  const TemporaryFileGuard::Held held;
  if (::renameat(target.folder, pending.temporary.c_str(), target.folder, target.name.c_str()) != 0) {
    return system_error(errno);
  }
  pending.temporary.clear();
  pending.guard.forget();
  return {};
}

tavolin::Result<bool, WriteFailure> create_with(PendingFile& pending, const ResolvedTarget& target) {
  const TemporaryFileGuard::Held held;
  // Linking never replaces: a name taken since it was looked at stays the other file's.
  const int error =
      pending.unnamed >= 0
          ? link_unnamed(pending.unnamed, target.folder, target.name)
          : (::linkat(pending.folder, pending.temporary.c_str(), target.folder, target.name.c_str(), 0) == 0
                 ? 0
                 : errno);
  if (error == EEXIST) return false;
  if (error != 0) return system_error(error);
  if (!pending.temporary.empty()) {
    ::unlinkat(pending.folder, pending.temporary.c_str(), 0);
    pending.temporary.clear();
    pending.guard.forget();
  }
  return true;
}

}  // namespace tavolin::front_end
