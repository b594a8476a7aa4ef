#pragma once
// The core takes its texts as UTF-8; the command line checks what it passes on. Paths are not texts: they go
// to the system as the system gave them.

#include <string_view>

namespace tavolin::cli {

bool is_utf8(std::string_view text);

}  // namespace tavolin::cli
