#pragma once
// A file-system error as the import reports it: missing means no Arc data; anything else is a short
// lower-case reason that never holds the path, the error number or the system's own message.

#include "core/library/arc_sidebar.h"

namespace tavolin_core::import {

ArcSidebarError io_error(int posix_error);

}  // namespace tavolin_core::import
