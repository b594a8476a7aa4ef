#include "core/library/read_arc_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "core/library/constants.h"
#include "core/library/io_error.h"
#include "core/support/huge_pages.h"

namespace tavolin_core::import {

namespace {

using tavolin::Result;

// The open sidebar file; closed when it goes out of scope, on every path.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { close(); }

  int descriptor() const { return descriptor_; }
  void close() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
  }

 private:
  int descriptor_;
};

// Bytes read from the file, never zero-filled first: the whole file is read into it.
struct Bytes {
  tavolin::FilledBytes data;
  std::size_t capacity = 0;
  std::size_t size = 0;

  std::string_view view() const { return {data.get(), size}; }

  void grow_to(std::size_t new_capacity) {
    tavolin::FilledBytes bigger(static_cast<char*>(tavolin::allocate_for_filling(new_capacity)));
    if (bigger == nullptr && new_capacity > 0) throw std::bad_alloc();
    if (size > 0) std::memcpy(bigger.get(), data.get(), size);
    data = std::move(bigger);
    capacity = new_capacity;
  }
};

// The open is non-blocking, so that a FIFO without a writer cannot hang it; the reads block, so that a writer
// that pauses is waited for and the file is read to its end.
Result<int, ArcSidebarError> open_for_reading(const std::string& path) {
  int descriptor = -1;
  while (true) {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) break;
    if (errno != EINTR) return io_error(errno);
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(descriptor);
    return io_error(error);
  }
  return descriptor;
}

// Reads from the start to the end of the file, never more than the read cap. The buffer starts at the size
// the file reported; once it is full a small probe tells the end of the file from a file that grew meanwhile,
// so an unchanged file costs exactly one allocation.
std::optional<ArcSidebarError> read_whole(int descriptor, std::size_t reported_size, Bytes& bytes) {
  const auto read_some = [descriptor](char* into, std::size_t room) {
    while (true) {
      const ssize_t count = ::read(descriptor, into, room);
      if (count >= 0 || errno != EINTR) return count;
    }
  };
  try {
    bytes.grow_to(reported_size);
    char probe[4096];
    while (bytes.size < read_cap) {
      ssize_t count = 0;
      if (bytes.size < bytes.capacity) {
        count = read_some(bytes.data.get() + bytes.size, bytes.capacity - bytes.size);
      } else {
        count = read_some(probe, std::min(sizeof probe, read_cap - bytes.size));
        if (count > 0) {
          const auto arrived = static_cast<std::size_t>(count);
          bytes.grow_to(
              std::min(read_cap, std::max({bytes.capacity * 2, bytes.size + arrived, sizeof probe})));
          std::memcpy(bytes.data.get() + bytes.size, probe, arrived);
        }
      }
      if (count == 0) break;
      if (count < 0) return io_error(errno);
      bytes.size += static_cast<std::size_t>(count);
    }
  } catch (const std::bad_alloc&) {
    return NotReadable{"out of memory"};
  }
  return std::nullopt;
}

Result<Bytes, ArcSidebarError> read_sidebar_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) return ArcSidebarError{NotReadable{"invalid input parameter"}};
  auto opened = open_for_reading(path);
  if (!opened) return std::move(opened).error();
  OpenFile file(opened.value());

  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) return io_error(errno);
  const auto reported_size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  if (reported_size > size_limit) return ArcSidebarError{UnknownForm{std::string(over_size_detail)}};

  Bytes bytes;
  if (auto failed = read_whole(file.descriptor(), reported_size, bytes)) return *std::move(failed);
  file.close();
  if (bytes.size > size_limit) return ArcSidebarError{UnknownForm{std::string(over_size_detail)}};
  return bytes;
}

}  // namespace

std::string sidebar_path(const std::string& folder) {
  if (folder.empty()) return std::string(sidebar_file_name);
  return folder.back() == '/' ? folder + std::string(sidebar_file_name)
                              : folder + "/" + std::string(sidebar_file_name);
}

Result<ArcSidebarExport, ArcSidebarError> read_arc_folder(std::string folder) {
  std::optional<tavolin_import::arc::Parsed> parsed;
  {
    auto bytes = read_sidebar_file(sidebar_path(folder));
    if (!bytes) return std::move(bytes).error();
    auto converted = tavolin_import::arc::parse(bytes.value().view());
    if (!converted) return ArcSidebarError{UnknownForm{std::move(converted).error().text}};
    parsed.emplace(std::move(converted).value());
  }  // the file's bytes are released here; the export model owns its text

  auto rendered = tavolin_import::file::to_json(parsed->file);
  if (!rendered) return ArcSidebarError{UnknownForm{std::string(render_failure_detail)}};
  ArcSidebarExport out{parsed->spaces,    parsed->pinned_tabs, parsed->folders,
                       parsed->favorites, parsed->skipped,     std::move(*rendered)};
  return out;
}

}  // namespace tavolin_core::import
