#pragma once
// The program's arguments as UTF-8. On Windows they are taken from the wide command line, since the narrow
// argv arrives in the ANSI code page, where most of the world's names do not fit.

#include <string>
#include <string_view>
#include <vector>

#include "core/support/result.h"

namespace tavolin::cli {

std::vector<std::string> command_line(int argc, char** argv);

struct QuoteInName {
  std::string message;  // what the name is not, and how to write it
};

// Windows: no name holds '"'. One that does is what cmd made of a quoted name ending in "\" ("D:\Arc\"): the
// "\" kept the closing quote open, so the quote and the rest of the line became part of the name. Refused
// with the message that says so; any other argument is taken, and so is every argument on other systems,
// whose names may hold '"'.
tavolin::Result<void, QuoteInName> name_without_quote(std::string_view argument);

}  // namespace tavolin::cli
