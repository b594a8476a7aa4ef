#pragma once
// The program's arguments as UTF-8. On Windows they are taken from the wide command line, since the narrow
// argv arrives in the ANSI code page, where most of the world's names do not fit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::cli {

std::vector<std::string> command_line(int argc, char** argv);

// Windows: no name holds '"'. One that does is what cmd made of a quoted name ending in "\" ("D:\Arc\"): the
// "\" kept the closing quote open, so the quote and the rest of the line became part of the name. The message
// that says so and how to write it; nothing for any other argument, and nothing on other systems, whose
// names may hold '"'.
std::optional<std::string> quote_in_name(std::string_view argument);

}  // namespace tavolin::cli
