#pragma once
// The program's arguments as UTF-8. On Windows they are taken from the wide command line, since the narrow
// argv arrives in the ANSI code page, where most of the world's names do not fit.

#include <string>
#include <vector>

namespace tavolin_cli {

std::vector<std::string> command_line(int argc, char** argv);

}  // namespace tavolin_cli
