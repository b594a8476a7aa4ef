#pragma once
// A file-system error as the import reports it: missing means no Arc data; anything else is a short
// lower-case reason that never holds the path, the error number or the system's own message.

#include "core/boundary/records.h"

namespace tavolin::library {

boundary::ArcSidebarError io_error(int posix_error);

#ifdef _WIN32
// The same for an error of Windows' own (GetLastError): a name Windows forbids is as good as a missing file,
// as it is on POSIX systems, and a file another program holds without read sharing is "in use by another
// program".
boundary::ArcSidebarError windows_io_error(unsigned long windows_error);
#endif

}  // namespace tavolin::library
