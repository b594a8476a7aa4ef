#pragma once
// Text from the user's data as the command line prints it for a person. A title in Arc's sidebar can hold
// anything: an escape sequence that sets the clipboard or clears the screen, a line break that forges a line
// of its own, a right-to-left override that turns what follows around. Every such character is written
// visibly instead, as \u{1b}, so nothing in the data commands the terminal or hides what it says. JSON for
// scripts keeps the exact texts, with the same characters escaped in JSON's own way.

#include <string>
#include <string_view>

namespace tavolin::cli {

// C0 controls, DEL, C1 controls, the bidirectional embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069) and the line and paragraph separators (U+2028, U+2029) as \u{hex}; a byte that is no
// part of well-formed UTF-8 as \x{hex}; everything else as it is.
std::string terminal_text(std::string_view text);

// The text as a JSON string, exactly: quotes and backslashes escaped, and each character terminal_text shows
// visibly written as a \u escape, so that JSON printed on a terminal commands it no more than the text does.
// A byte that is no part of well-formed UTF-8 is U+FFFD.
std::string json_string(std::string_view text);

}  // namespace tavolin::cli
