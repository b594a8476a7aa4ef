#pragma once
// What every operation of the C interface does around its body: decode the arguments, run, encode the outcome
// into the buffer the caller receives. The generated calls (operation_calls.cpp, from
// core/boundary/interface.table) instantiate these; they live in the library's archive, so that what they
// instantiate from the standard library stays inside it.

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/wire/wire.h"
#include "tavolin_core.h"

namespace tavolin::library {

// An internal failure: the code and the message, as raw text, in the status.
void set_failure(TavolinCoreStatus* status, std::string_view message) noexcept;

// Room for an encoding of `size` bytes, released with std::free; throws std::bad_alloc when there is none.
std::uint8_t* allocate_result(std::size_t size);

void free_buffer(TavolinCoreBuffer buffer);

// An encoded argument, decoded by `decode` (from the generated codec) into whatever type the body's parameter
// has: texts and bytes come as views of the caller's buffer, which stays valid for the call. A buffer that
// does not decode is reported under the argument's name.
template <class Decode>
class Argument {
 public:
  Argument(const char* name, TavolinCoreBytes bytes, Decode decode)
      : name_(name), bytes_(bytes), decode_(decode) {}

  template <class T>
  operator T() const {  // NOLINT(google-explicit-constructor): converts to the body's parameter type
    try {
      wire::Decoder decoder(std::span<const std::uint8_t>(bytes_.data, bytes_.length));
      T value(decode_(decoder));
      decoder.finish();
      return value;
    } catch (const wire::DecodeError& error) {
      throw std::runtime_error(std::string("Failed to convert arg '") + name_ + "': " + error.what());
    }
  }

 private:
  const char* name_;
  TavolinCoreBytes bytes_;
  Decode decode_;
};

template <class Decode>
Argument<Decode> argument(const char* name, TavolinCoreBytes bytes, Decode decode) {
  return Argument<Decode>(name, bytes, decode);
}

// A value encoded straight into the buffer handed to the caller: measured first, then written once, since a
// result can be tens of megabytes.
template <class T, class Encode>
TavolinCoreBuffer encoded(const T& value, const Encode& encode) {
  wire::Measure measure;
  encode(measure, value);
  if (measure.size() == 0) return {nullptr, 0};
  std::uint8_t* data = allocate_result(measure.size());
  wire::Fill fill(data);
  encode(fill, value);
  return {data, measure.size()};
}

// Runs `contained` so that nothing but a status leaves the library: whatever it throws becomes an internal
// failure.
template <class Contained>
TavolinCoreBuffer contain(TavolinCoreStatus* status, Contained&& contained) noexcept {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  try {
    return contained();
  } catch (const std::exception& failure) {
    set_failure(status, failure.what());
  } catch (...) {
    set_failure(status, "Unknown panic!");
  }
  return {nullptr, 0};
}

// An operation that declares no error: its body's result, encoded.
template <class Body, class EncodeResult>
TavolinCoreBuffer run(TavolinCoreStatus* status, Body&& body, const EncodeResult& encode_result) noexcept {
  return contain(status, [&] { return encoded(body(), encode_result); });
}

// An operation that declares an error: the body returns a tavolin::Result, whose error is encoded into the
// status.
template <class Body, class EncodeResult, class EncodeError>
TavolinCoreBuffer run_with_error(TavolinCoreStatus* status, Body&& body, const EncodeResult& encode_result,
                                 const EncodeError& encode_error) noexcept {
  return contain(status, [&]() -> TavolinCoreBuffer {
    auto outcome = body();
    if (!outcome) {
      status->error = encoded(outcome.error(), encode_error);
      status->code = TAVOLIN_CORE_DECLARED_ERROR;
      return {nullptr, 0};
    }
    return encoded(outcome.value(), encode_result);
  });
}

}  // namespace tavolin::library
