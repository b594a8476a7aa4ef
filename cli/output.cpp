#include "cli/output.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/console_stream.h"
#include "cli/file_descriptor.h"

namespace tavolin::cli {

tavolin::Result<void, WriteFailure> write_file(const std::string& path, std::string_view bytes) {
  const int descriptor = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (descriptor < 0) return WriteFailure{std::strerror(errno)};
  auto written = write_all(descriptor, bytes);
  if (::close(descriptor) != 0 && written) return WriteFailure{std::strerror(errno)};
  return written;
}

tavolin::Result<void, WriteFailure> write_standard_output(std::string_view bytes) {
  // A console is read by a person: there the export is shown as text, like every other line.
  if (ConsoleTextBuffer* console = standard_output_console()) return console->write_text(bytes);
  return write_all(::fileno(stdout), bytes);
}

}  // namespace tavolin::cli
