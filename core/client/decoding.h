#pragma once
// Turning what a core call handed back into the application's values, by the kinds generated from
// core/library/interface.cmake. A buffer that does not hold exactly one value of the expected kind (too
// short, bytes left over, an unknown case number) is a CoreInternalError, and so is an outcome code that is
// none of the three known ones. Text is decoded with repair, so it never fails.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/client/core_records.h"
#include "core/wire/wire_codec.h"
#include "tavolin_core.h"

namespace tavolin::client {

using Bytes = std::span<const std::uint8_t>;

// What texts and bytes from the core become: texts repaired UTF-8; bytes unchanged, hinted onto huge pages
// since they can be tens of megabytes (an export file).
struct ClientSide {
  static std::string text(std::string_view bytes);
  static std::string bytes(std::string_view bytes);
};

[[noreturn]] void throwUndecodable(const tavolin::wire::DecodeError& error);

// One whole value of the kind, as T.
template <class Kind, class T>
T decode(Bytes bytes) {
  try {
    tavolin::wire::Decoder decoder(bytes);
    T value = tavolin::wire::decode<Kind, ClientSide, T>(decoder);
    decoder.finish();
    return value;
  } catch (const tavolin::wire::DecodeError& error) {
    throwUndecodable(error);
  }
}

// An argument's encoding.
template <class Kind, class T>
std::string encode(const T& value) {
  tavolin::wire::Encoder encoder;
  tavolin::wire::encode<Kind>(encoder, value);
  return encoder.take();
}

// Returns normally on success; throws CoreInternalError for an internal failure (with its message) and for an
// unknown outcome code. A declared error is left to checkOutcome.
void checkStatus(std::int8_t code, Bytes error);

// What a call's outcome means for its caller: returns normally on success; throws the decoded declared error
// as Error (ErrorKind void: the operation declares none, and a declared error is a CoreInternalError), or
// CoreInternalError for an internal failure (with its message) and for an unknown outcome code.
template <class ErrorKind, class Error>
void checkOutcome(std::int8_t code, Bytes error) {
  if (code == TAVOLIN_CORE_DECLARED_ERROR) {
    if constexpr (std::is_void_v<ErrorKind>) {
      throw CoreInternalError("a declared error from an operation that declares none");
    } else {
      throw decode<ErrorKind, Error>(error);
    }
  }
  checkStatus(code, error);
}

}  // namespace tavolin::client
