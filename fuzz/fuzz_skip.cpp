// The structural skip on any bytes. A reader that uses it reads the input, skipped as one value, exactly as
// the byte-by-byte reader does: the same verdict, and the same end or the same failure. And from each of the
// first opening brackets, wherever the structural skip accepts on its own, the byte-by-byte skip accepts and
// ends at the same byte. Reads outside the input show under AddressSanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory_resource>
#include <string_view>

#include "core/json/reader.h"
#include "core/json/structural_skip.h"

namespace {

using namespace tavolin::json;

[[noreturn]] void differ(const char* what, std::size_t at) {
  std::fprintf(stderr, "fuzz_skip: %s (from byte %zu)\n", what, at);
  std::abort();
}

struct Reading {
  bool ok;
  std::size_t position;
  Failure failure;
};

Reading read(std::string_view bytes, bool byte_by_byte) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(bytes, arena);
  if (byte_by_byte) reader.skip_byte_by_byte();
  const bool ok = reader.skip() && reader.end();
  return {ok, reader.position(), reader.failure()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const Reading structural = read(bytes, false);
  const Reading byte_by_byte = read(bytes, true);
  if (structural.ok != byte_by_byte.ok) differ("the verdicts differ", 0);
  if (structural.ok && structural.position != byte_by_byte.position) differ("the ends differ", 0);
  if (!structural.ok && !(structural.failure == byte_by_byte.failure)) differ("the failures differ", 0);

  int brackets = 0;
  for (std::size_t open = bytes.find_first_of("[{"); open != std::string_view::npos && brackets < 16;
       open = bytes.find_first_of("[{", open + 1), ++brackets) {
    const std::string_view from = bytes.substr(open);
    const char* const after = structural_skip(from.data(), from.data() + from.size(), 0, Reader::max_depth);
    if (after == nullptr) continue;
    std::pmr::monotonic_buffer_resource arena;
    Reader reader(from, arena);
    reader.skip_byte_by_byte();
    if (!reader.skip()) differ("the structural skip accepts what the reader refuses", open);
    if (reader.position() != static_cast<std::size_t>(after - from.data()))
      differ("the skips end apart", open);
  }
  return 0;
}
