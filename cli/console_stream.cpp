#include "cli/console_stream.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#endif

namespace tavolin::cli {

#ifdef _WIN32

namespace {

// Consoles before Windows 8 refused a write much over 64 KB.
constexpr std::size_t most_per_write = 8 * 1024;

class WindowsConsole final : public ConsoleWriter {
 public:
  explicit WindowsConsole(HANDLE handle) : handle_(handle) {}

  tavolin::Result<void, WriteFailure> write(std::u16string_view text) override {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    while (!text.empty()) {
      std::size_t piece = std::min(text.size(), most_per_write);
      // Never half a surrogate pair: the console would show each half as a character of its own.
      if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
      DWORD written = 0;
      if (::WriteConsoleW(handle_, reinterpret_cast<const wchar_t*>(text.data()), static_cast<DWORD>(piece),
                          &written, nullptr) == 0) {
        return WriteFailure{"Windows error " + std::to_string(::GetLastError())};
      }
      if (written == 0) return WriteFailure{"the console took none of the text"};
      text.remove_prefix(std::min<std::size_t>(written, text.size()));
    }
    return {};
  }

 private:
  HANDLE handle_;
};

// A standard stream showing its text on its console until the program ends, then given back its own buffer
// before the standard library flushes it for the last time.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, std::unique_ptr<ConsoleWriter> writer)
      : stream_(stream), writer_(std::move(writer)), buffer_(*writer_), own_buffer_(stream.rdbuf(&buffer_)) {}
  ~ConsoleStream() {
    // A sequence still cut short is shown as U+FFFD; should the console refuse even that, at exit there is
    // nowhere left to say so.
    static_cast<void>(buffer_.finish());
    stream_.rdbuf(own_buffer_);
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  ConsoleTextBuffer& buffer() { return buffer_; }

 private:
  std::ostream& stream_;
  std::unique_ptr<ConsoleWriter> writer_;
  ConsoleTextBuffer buffer_;
  std::streambuf* own_buffer_;
};

struct Consoles {
  std::optional<ConsoleStream> output;
  std::optional<ConsoleStream> error;
};

// Made at the first call, from main, so it is gone before the standard streams' last flush.
Consoles& consoles() {
  static Consoles taken;
  return taken;
}

}  // namespace

std::unique_ptr<ConsoleWriter> console_writer(void* handle) {
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetConsoleMode(handle, &mode) == 0)
    return nullptr;
  return std::make_unique<WindowsConsole>(handle);
}

void show_text_on_consoles() {
  Consoles& taken = consoles();
  if (auto writer = console_writer(::GetStdHandle(STD_OUTPUT_HANDLE))) {
    std::cout.flush();
    taken.output.emplace(std::cout, std::move(writer));
  }
  if (auto writer = console_writer(::GetStdHandle(STD_ERROR_HANDLE))) {
    std::cerr.flush();
    taken.error.emplace(std::cerr, std::move(writer));
  }
}

ConsoleTextBuffer* standard_output_console() {
  Consoles& taken = consoles();
  return taken.output ? &taken.output->buffer() : nullptr;
}

#else

void show_text_on_consoles() {}

ConsoleTextBuffer* standard_output_console() {
  return nullptr;
}

#endif

}  // namespace tavolin::cli
