#pragma once
// Stopping the process on an error of the program's own construction (a library that does not match, a
// failure of an operation that declares none). Prints "Fatal error: <message>" to standard error and aborts.

#include <string_view>

namespace tavolin::client {

[[noreturn]] void fatal(std::string_view message);

}  // namespace tavolin::client
