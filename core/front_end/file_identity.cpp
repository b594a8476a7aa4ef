/*
 * Asks the system for the volume and file numbers behind a path or standard output, so that two
 * names can be compared by the file they reach. Each failure to get them comes back as nothing,
 * which callers must not take for a match.
 */
#include "core/front_end/file_identity.h"

#ifdef _WIN32
#include <windows.h>

#include "core/support/wide_text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavolin::front_end {

namespace {

#ifdef _WIN32

std::optional<FileIdentity> identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
      ::GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  // The index comes in two 32-bit halves; widening the high one before the shift keeps its bits,
  // so high 1 and low 2 give 4294967298.
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

#else

std::optional<FileIdentity> identity_of(const struct stat& status) {
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

#endif

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
#ifdef _WIN32
  const auto wide = tavolin::wide_from_utf8(path);
  // A path that does not convert, or is empty, names no file.
  if (!wide || wide->empty()) return std::nullopt;
  // No access asked and every kind of sharing allowed: a file another program holds open still answers.
  // Backup semantics let a folder be opened too, so that it is told apart from a file and never matches one.
  const HANDLE handle =
      ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // The numbers are copied out while the handle is still open.
  const auto identity = identity_of(handle);
  ::CloseHandle(handle);
  return identity;
#else
  struct stat status {};
  // stat follows links, so a link gets the identity of its target; a dangling one gives nothing.
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
#endif
}

std::optional<FileIdentity> standardOutputIdentity() {
#ifdef _WIN32
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // Consoles and pipes are not disk files and are left out before their handle is examined.
  if (::GetFileType(output) != FILE_TYPE_DISK) return std::nullopt;
  return identity_of(output);
#else
  struct stat status {};
  // The regular-file test leaves out terminals, pipes and devices, which fstat would also give
  // numbers for.
  if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return identity_of(status);
#endif
}

bool sameFile(const std::string& first, const std::string& second) {
  const auto identity = fileIdentity(first);
  // The first identity is tested on its own because two empty optionals compare equal: without it,
  // two missing files would count as the same.
  return identity && identity == fileIdentity(second);
}

}  // namespace tavolin::front_end
