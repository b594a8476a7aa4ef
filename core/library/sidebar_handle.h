#pragma once
// Arc's sidebar file opened for reading in the platform's own way, and closed when it goes out of scope.
// Every failure is the import's typed error, with the same reasons on every platform.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/boundary/records.h"
#include "core/support/result.h"

namespace tavolin::library {

class SidebarHandle {
 public:
  // `path` is UTF-8 on Windows; elsewhere the bytes the file system takes.
  static tavolin::Result<SidebarHandle, boundary::ArcSidebarError> open(const std::string& path);

  SidebarHandle(SidebarHandle&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)), reported_size_(other.reported_size_) {}
  SidebarHandle& operator=(SidebarHandle&&) = delete;
  ~SidebarHandle() { close(); }

  // The size the file system gave when the file was opened; 0 for one that has none, such as a FIFO.
  std::uint64_t reported_size() const { return reported_size_; }
  // Up to `room` bytes into `into`, waiting for them if they have not arrived; 0 at the end of the file.
  tavolin::Result<std::size_t, boundary::ArcSidebarError> read(char* into, std::size_t room);
  void close();

 private:
  SidebarHandle(int descriptor, std::uint64_t reported_size)
      : descriptor_(descriptor), reported_size_(reported_size) {}

  int descriptor_;
  std::uint64_t reported_size_;
};

}  // namespace tavolin::library
