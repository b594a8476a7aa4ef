#pragma once
// What every operation of the C interface does around its body: decode the arguments, run, encode the outcome
// into the buffer the caller receives. The generated calls (operation_calls.cpp, from
// core/library/interface.cmake) instantiate these; they live in the library's archive, so that what they
// instantiate from the standard library stays inside it.

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/wire/wire_codec.h"
#include "tavolin_core.h"

namespace tavolin::library {

// An internal failure: the code and the message, as raw text, in the status.
void set_failure(TavolinCoreStatus* status, std::string_view message) noexcept;

// Room for an encoding of `size` bytes, released with std::free; throws std::bad_alloc when there is none.
std::uint8_t* allocate_result(std::size_t size);

void free_buffer(TavolinCoreBuffer buffer);

// How an argument's texts and bytes are taken: as they came, as a copy or a view of the caller's buffer,
// which stays valid for the call.
struct ArgumentSide {
  static std::string_view text(std::string_view bytes) { return bytes; }
  static std::string_view bytes(std::string_view bytes) { return bytes; }
};

// An encoded argument, decoded into whatever type the body's parameter has. A buffer that does not decode is
// reported under the argument's name.
template <class Kind>
class Argument {
 public:
  Argument(const char* name, TavolinCoreBytes bytes) : name_(name), bytes_(bytes) {}

  template <class T>
  operator T() const {  // NOLINT(google-explicit-constructor): converts to the body's parameter type
    try {
      wire::Decoder decoder(std::span<const std::uint8_t>(bytes_.data, bytes_.length));
      T value = wire::decode<Kind, ArgumentSide, T>(decoder);
      decoder.finish();
      return value;
    } catch (const wire::DecodeError& error) {
      throw std::runtime_error(std::string("Failed to convert arg '") + name_ + "': " + error.what());
    }
  }

 private:
  const char* name_;
  TavolinCoreBytes bytes_;
};

template <class Kind>
Argument<Kind> argument(const char* name, TavolinCoreBytes bytes) {
  return Argument<Kind>(name, bytes);
}

// A value encoded straight into the buffer handed to the caller: measured first, then written once, since a
// result can be tens of megabytes.
template <class Kind, class T>
TavolinCoreBuffer encoded(const T& value) {
  wire::Measure measure;
  wire::encode<Kind>(measure, value);
  if (measure.size() == 0) return {nullptr, 0};
  std::uint8_t* data = allocate_result(measure.size());
  wire::Fill fill(data);
  wire::encode<Kind>(fill, value);
  return {data, measure.size()};
}

// Runs the body: its result encoded, or (where the operation declares an error, ErrorKind not void) the
// declared error it returned encoded into the status. Whatever it throws becomes an internal failure, so
// nothing but a status ever leaves the library.
template <class ResultKind, class ErrorKind, class Body>
TavolinCoreBuffer run(TavolinCoreStatus* status, Body&& body) noexcept {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  try {
    if constexpr (std::is_void_v<ErrorKind>) {
      return encoded<ResultKind>(body());
    } else {
      auto outcome = body();
      if (!outcome) {
        status->error = encoded<ErrorKind>(outcome.error());
        status->code = TAVOLIN_CORE_DECLARED_ERROR;
        return {nullptr, 0};
      }
      return encoded<ResultKind>(outcome.value());
    }
  } catch (const std::exception& failure) {
    set_failure(status, failure.what());
  } catch (...) {
    set_failure(status, "Unknown panic!");
  }
  return {nullptr, 0};
}

}  // namespace tavolin::library
