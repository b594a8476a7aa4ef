#include "cli/standard_output.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/console_stream.h"
#include "core/front_end/write_all.h"

namespace tavolin::cli {

tavolin::Result<StandardOutput, tavolin::front_end::NotWritten> StandardOutput::admit(
    const tavolin::front_end::WriteGate& gate) {
  if (auto admitted = gate.admit_standard_output(); !admitted) return admitted.error();
  return StandardOutput();
}

tavolin::Result<void, WriteFailure> StandardOutput::write(std::string_view bytes) {
  // A console is read by a person: there the export is shown as text, like every other line.
  if (ConsoleTextBuffer* console = standard_output_console()) return console->write_text(bytes);
  // Lines given before go first.
  if (auto flushed = finish(); !flushed) return flushed;
  return tavolin::front_end::write_all(::fileno(stdout), bytes);
}

std::ostream& StandardOutput::text() {
  return std::cout;
}

tavolin::Result<void, WriteFailure> StandardOutput::finish() {
  // Lines go through the C library's buffer: the first flush to fail leaves errno saying why.
  errno = 0;
  std::cout.flush();
  int error = errno;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (error == 0) error = errno;
  if (flushed && std::cout && std::ferror(stdout) == 0) return {};
  return WriteFailure{error != 0 ? std::strerror(error) : "not all of it could be written"};
}

namespace {

// Standard error pointed at the null device, so no byte more is written to the file it was.
void silence_standard_error() {
  std::cerr.flush();
  std::cerr.setstate(std::ios::badbit);
#ifdef _WIN32
  const int null = ::_open("NUL", _O_WRONLY | _O_BINARY);
  if (null >= 0) {
    ::_dup2(null, 2);
    ::_close(null);
    ::SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(::_get_osfhandle(2)));
  }
#else
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
#endif
}

}  // namespace

tavolin::Result<void, tavolin::front_end::NotWritten> admit_standard_error(
    const tavolin::front_end::WriteGate& gate) {
  auto admitted = gate.admit_standard_error();
  if (!admitted) silence_standard_error();
  return admitted;
}

}  // namespace tavolin::cli
