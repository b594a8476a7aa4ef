#pragma once
// Turning what a core call handed back into the application's values, with the generated decoders of
// core/boundary/codec.h. A buffer that does not hold exactly one value of the expected kind (too short, bytes
// left over, an unknown case number) is a CoreInternalError, and so is an outcome code that is none of the
// three known ones. Text is decoded with repair, so it never fails.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/client/core_internal_error.h"
#include "core/wire/wire.h"
#include "tavolin_core.h"

namespace tavolin::client {

using Bytes = std::span<const std::uint8_t>;

// The decoders' source on the client's side: texts repaired UTF-8; bytes unchanged, hinted onto huge pages
// since they can be tens of megabytes (an export file).
class ClientSource {
 public:
  explicit ClientSource(wire::Decoder& decoder) : decoder_(decoder) {}

  std::uint32_t u32() { return decoder_.u32(); }
  std::uint64_t u64() { return decoder_.u64(); }
  std::string text();
  std::string bytes();
  std::uint32_t count(std::size_t element_size) { return decoder_.count(element_size); }

 private:
  wire::Decoder& decoder_;
};

[[noreturn]] void throwUndecodable(const wire::DecodeError& error);

// One whole value, as decode(source) reads it.
template <class Decode>
auto decodeWhole(Bytes bytes, const Decode& decode) {
  try {
    wire::Decoder decoder(bytes);
    ClientSource source(decoder);
    auto value = decode(source);
    decoder.finish();
    return value;
  } catch (const wire::DecodeError& error) {
    throwUndecodable(error);
  }
}

// Returns normally on success; throws CoreInternalError for an internal failure (with its message) and for an
// unknown outcome code. A declared error is left to checkOutcome.
void checkStatus(std::int8_t code, Bytes error);

// What a call's outcome means for its caller: returns normally on success; throws the declared error as
// decode_error makes it (nullptr: the operation declares none, and a declared error is a CoreInternalError),
// or CoreInternalError for an internal failure (with its message) and for an unknown outcome code.
template <class DecodeError>
void checkOutcome(std::int8_t code, Bytes error, const DecodeError& decode_error) {
  if (code == TAVOLIN_CORE_DECLARED_ERROR) {
    if constexpr (std::is_null_pointer_v<DecodeError>) {
      throw CoreInternalError("a declared error from an operation that declares none");
    } else {
      throw decodeWhole(error, decode_error);
    }
  }
  checkStatus(code, error);
}

}  // namespace tavolin::client
