#pragma once
// One call of the core library as the client makes it; the generated calls (core/client/operations.cpp, from
// core/boundary/interface.table) are each one use of `call`.

#include <cstdint>
#include <string>

#include "core/client/compatibility.h"
#include "core/client/decoding.h"
#include "core/client/fatal.h"
#include "tavolin_core.h"

namespace tavolin::client {

// A buffer the library handed out, released when it goes out of scope.
class OwnedBuffer {
 public:
  explicit OwnedBuffer(TavolinCoreBuffer buffer) : buffer_(buffer) {}
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() { tavolin_core_buffer_free(buffer_); }
  Bytes bytes() const { return {buffer_.data, buffer_.length}; }

 private:
  TavolinCoreBuffer buffer_;
};

inline TavolinCoreBytes view(const std::string& encoded) {
  return {reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()};
}

// The compatibility check first, then the call; returns what its result buffer holds, or throws what its
// outcome says (see checkOutcome).
template <class Invoke, class DecodeResult, class DecodeError>
auto callOnce(Invoke& invoke, const DecodeResult& decode_result, const DecodeError& decode_error) {
  ensureCompatible();
  TavolinCoreStatus status{TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  const OwnedBuffer result(invoke(&status));
  const OwnedBuffer error(status.error);
  checkOutcome(status.code, error.bytes(), decode_error);
  return decodeWhole(result.bytes(), decode_result);
}

// An operation that declares an error: its result, or its declared error thrown as decode_error makes it, or
// CoreInternalError for any other failure.
template <class Invoke, class DecodeResult, class DecodeError>
auto call(const char*, Invoke&& invoke, const DecodeResult& decode_result, const DecodeError& decode_error) {
  return callOnce(invoke, decode_result, decode_error);
}

// An operation that declares no error: its result; any failure stops the process under the operation's name.
template <class Invoke, class DecodeResult>
auto call(const char* operation, Invoke&& invoke, const DecodeResult& decode_result) {
  try {
    return callOnce(invoke, decode_result, nullptr);
  } catch (const CoreInternalError& failure) {
    fatal(std::string(operation) + ": " + failure.message());
  }
}

}  // namespace tavolin::client
