#pragma once
// Which file a path names, whatever its spelling: links, "..", case, "\\?\" and hard links all come to the
// same identity. The front ends compare what they are about to write with what they read, so that no
// command ever writes over its own input (Arc's sidebar above all).

#include <cstdint>
#include <optional>
#include <string>

namespace tavolin::front_end {

// POSIX: the device and inode, links followed. Windows: the volume's serial number and the file's index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Nothing when there is no such file or it cannot be examined. `path` is UTF-8 on Windows; elsewhere the
// bytes the file system takes.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// Standard output's file, when it is one that has an identity (a file, not a terminal or a pipe of its own).
std::optional<FileIdentity> standardOutputIdentity();

// Both name one existing file.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace tavolin::front_end
