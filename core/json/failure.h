#pragma once
// How a JSON read went wrong: not JSON at all (syntax) or JSON that does not fit the expected records
// (shape), and where. Line counts from 1; column is the number of bytes of that line up to and including the
// byte at which the reader stopped, 0 when it stopped before the line's first byte (an empty document: line
// 1, column 0).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavolin::json {

enum class FailureKind : std::uint8_t { syntax, shape };

struct Failure {
  FailureKind kind;
  std::size_t line;
  std::size_t column;

  friend bool operator==(const Failure&, const Failure&) = default;
};

// The failure at input[at], or at the end of the input when `at` is input.size(). A line feed belongs to the
// line it ends; the end of the input after a line feed is column 0 of the next line.
Failure failure_at(FailureKind kind, std::string_view input, std::size_t at);

}  // namespace tavolin::json
