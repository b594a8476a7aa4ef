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

std::optional<std::string> write_file(const std::string& path, std::string_view bytes) {
  const int descriptor = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (descriptor < 0) return std::string(std::strerror(errno));
  auto failed = write_all(descriptor, bytes);
  if (::close(descriptor) != 0 && !failed) failed = std::string(std::strerror(errno));
  return failed;
}

std::optional<std::string> write_standard_output(std::string_view bytes) {
  // A console is read by a person: there the export is shown as text, like every other line.
  if (ConsoleTextBuffer* console = standard_output_console()) return console->write_text(bytes);
  return write_all(::fileno(stdout), bytes);
}

}  // namespace tavolin::cli
