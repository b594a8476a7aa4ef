#pragma once
// One call of the core library as the client makes it; the generated calls (client_operations.cpp, from
// core/library/interface.cmake) are each one use of `call`.

#include <cstdint>
#include <string>
#include <type_traits>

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

// The compatibility check first, then the call, then its outcome decoded: the result as Result, or the
// declared error thrown as Error. An operation that declares no error (ErrorKind void) stops the process on
// any failure, under the operation's name.
template <class ResultKind, class Result, class ErrorKind, class Error, class Invoke>
Result call(const char* operation, Invoke&& invoke) {
  const auto attempt = [&] {
    ensureCompatible();
    TavolinCoreStatus status{TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
    const OwnedBuffer result(invoke(&status));
    const OwnedBuffer error(status.error);
    checkOutcome<ErrorKind, Error>(status.code, error.bytes());
    return decode<ResultKind, Result>(result.bytes());
  };
  if constexpr (std::is_void_v<ErrorKind>) {
    try {
      return attempt();
    } catch (const CoreInternalError& failure) {
      fatal(std::string(operation) + ": " + failure.message());
    }
  } else {
    return attempt();
  }
}

}  // namespace tavolin::client
