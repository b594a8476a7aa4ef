#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "core/library/io_error.h"
#include "core/library/sidebar_handle.h"
#include "core/support/wide_text.h"

namespace tavolin::library {

using boundary::ArcSidebarError;
using boundary::arc_sidebar_error::NoArcData;
using boundary::arc_sidebar_error::NotReadable;
using boundary::arc_sidebar_error::UnknownForm;

namespace {

// The C runtime reads at most INT_MAX bytes a call.
constexpr std::size_t most_per_read = std::size_t{1} << 30;

}  // namespace

// Opened by wide path, so that any folder name works, not only those of the ANSI code page, and with Windows'
// own call, so that its error tells a forbidden name from a refusal and a file in use from one locked away.
// Arc may hold its file open while it runs: reading shares it for reading, writing and renaming, so that
// Arc is never kept from saving. The descriptor is binary, so that no byte is translated and Ctrl-Z does not
// end the file.
tavolin::Result<SidebarHandle, ArcSidebarError> SidebarHandle::open(const std::string& path) {
  const auto given = tavolin::wide_from_utf8(path);
  if (!given) return io_error(EINVAL);
  const auto wide = std::optional<std::wstring>(tavolin::openable_path(*given));
  // Opening a folder fails as "access denied"; the user should hear what it is.
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return io_error(EISDIR);
  }
  const HANDLE handle =
      ::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return windows_io_error(::GetLastError());
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(handle, &size) == 0) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return windows_io_error(error);
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    return io_error(EMFILE);
  }
  return SidebarHandle(descriptor, static_cast<std::uint64_t>(std::max<LONGLONG>(size.QuadPart, 0)));
}

tavolin::Result<std::size_t, ArcSidebarError> SidebarHandle::read(char* into, std::size_t room) {
  const int count = ::_read(descriptor_, into, static_cast<unsigned>(std::min(room, most_per_read)));
  if (count < 0) return io_error(errno);
  return static_cast<std::size_t>(count);
}

void SidebarHandle::close() {
  if (descriptor_ >= 0) ::_close(std::exchange(descriptor_, -1));
}

}  // namespace tavolin::library
