/*
 * Copies decoded texts and bytes into strings of the application's own, and turns undecodable
 * values and failed outcome codes into CoreInternalError.
 */
#include "core/client/decoding.h"

#include "core/client/repaired_utf8.h"
#include "core/support/huge_pages.h"
#include "tavolin_core.h"

namespace tavolin::client {

std::string ClientSource::text() {
  return repairedUtf8(decoder_.text());
}

std::string ClientSource::bytes() {
  const std::string_view bytes = decoder_.bytes();
  std::string value;
  value.reserve(bytes.size());
  // The hint comes between reserve and assign: the memory exists but is not yet filled, and the
  // assignment fits the capacity, so it does not move.
  tavolin::prefer_huge_pages(value.data(), value.capacity());
  value.assign(bytes);
  return value;
}

void throwUndecodable(const wire::DecodeError& error) {
  throw CoreInternalError(std::string("a value from the core does not decode: ") + error.what());
}

void checkStatus(std::int8_t code, Bytes error) {
  switch (code) {
    case TAVOLIN_CORE_SUCCESS:
      return;
    case TAVOLIN_CORE_INTERNAL_FAILURE: {
      // The library sends no message only when it could not even allocate one.
      if (error.empty()) throw CoreInternalError("Unknown panic!");
      throw CoreInternalError(repairedUtf8({reinterpret_cast<const char*>(error.data()), error.size()}));
    }
    // A declared error's code would end here too, which is why checkOutcome handles it first.
    default:
      throw CoreInternalError("unknown call status " + std::to_string(code));
  }
}

}  // namespace tavolin::client
