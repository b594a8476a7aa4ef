#pragma once
// Text for a person at a Windows console. The tool's text is UTF-8, which a console on its usual code page
// shows as other characters ("C:\Gr├╝├ƒe" for "C:\Grüße"), so what goes to a console is handed to it as
// UTF-16. A file or a pipe still gets the UTF-8 bytes, unchanged.

#include <memory>

#include "cli/console_text.h"

namespace tavolin::cli {

// On Windows, std::cout and std::cerr, each where it is a console, show their text through WriteConsoleW from
// now on, and write_standard_output with them; nothing elsewhere. Called once, first thing in main. Until the
// program ends a stream's bytes go straight to its console, none waiting in a buffer.
void show_text_on_consoles();

// The buffer that show_text_on_consoles put in front of standard output's console; null when it found none.
ConsoleTextBuffer* standard_output_console();

#ifdef _WIN32
// The writer for the console a Windows handle stands for; null for a file, a pipe or no handle.
std::unique_ptr<ConsoleWriter> console_writer(void* handle);
#endif

}  // namespace tavolin::cli
