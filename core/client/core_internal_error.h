#pragma once
// Everything a core call can end in besides its result and its declared errors: an internal failure's
// message, a value that does not decode, an unknown outcome code, or a declared error from an operation that
// declares none.

#include <exception>
#include <string>

namespace tavolin::client {

class CoreInternalError : public std::exception {
 public:
  explicit CoreInternalError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace tavolin::client
