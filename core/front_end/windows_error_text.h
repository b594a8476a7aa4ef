#pragma once
// Our own short English for the Windows errors a save can meet, in the words the POSIX build prints for the
// same condition (glibc's strerror) where there is one, and "Windows error N" for the rest: the system's own
// descriptions come in the system's language and would be mixed with ours.

#include <windows.h>

#include <string>

namespace tavolin::front_end {

std::string windows_error_text(DWORD error);

}  // namespace tavolin::front_end
