/*
 * Writes in a loop, dropping from the front of the view what each call took; empty input succeeds
 * without a call.
 */
#include "core/front_end/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tavolin::front_end {

namespace {

// Windows' C runtime writes at most INT_MAX bytes a call.
constexpr std::size_t most_per_write = std::size_t{1} << 30;

}  // namespace

tavolin::Result<void, WriteFailure> write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t chunk = std::min(bytes.size(), most_per_write);
#ifdef _WIN32
    const int written = ::_write(descriptor, bytes.data(), static_cast<unsigned>(chunk));
#else
    const ssize_t written = ::write(descriptor, bytes.data(), chunk);
#endif
    if (written < 0) {
      // Nothing was taken, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return WriteFailure{std::strerror(errno)};
    }
    // With 10 bytes left and 4 taken, the next round starts at the fifth.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace tavolin::front_end
