#pragma once
// Texts as a debug rendering of the core's errors shows them.

#include <string>

namespace tavolin::client {

// The text as a quoted literal: "a \"b\" c".
std::string quoted(const std::string& text);

}  // namespace tavolin::client
