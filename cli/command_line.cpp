/*
 * Hands the program its arguments and, on Windows, turns down a name that a stray quotation mark
 * has run into. Elsewhere argv is copied unchanged and every name is accepted.
 */
#include "cli/command_line.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <memory>

#include "core/support/wide_text.h"
#endif

namespace tavolin::cli {

std::vector<std::string> command_line(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  // The array and its strings are one block, freed by a single LocalFree on leaving. A null result
  // falls through to the narrow argv below.
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(
      ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
  if (wide != nullptr) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(tavolin::utf8_from_wide(wide.get()[i]));
    return arguments;
  }
#endif
  return std::vector<std::string>(argv, argv + argc);
}

tavolin::Result<void, QuoteInName> name_without_quote(std::string_view argument) {
#ifdef _WIN32
  if (argument.find('"') == std::string_view::npos) return {};
  // What was meant ends where the quote came in; a quote the argument starts with opened it.
  std::string_view meant = argument.starts_with('"') ? argument.substr(1) : argument;
  // For D:\Arc" -o x this gives D:\Arc. The leading quote had to go first, or the cut would leave
  // nothing.
  meant = meant.substr(0, meant.find('"'));
  return QuoteInName{std::string(argument) +
                     " is not a name: no Windows name holds a quotation mark. In a Command Prompt a \\ just "
                     "before a closing quote keeps the quote open; write \"" +
                     std::string(meant) + "\" without the last \\"};
#else
  (void)argument;
  return {};
#endif
}

}  // namespace tavolin::cli
