#pragma once
// The application's side of the core library's C interface: every operation under its application name
// (readArcFolder for read_arc_folder), declared in client_operations.h, which is generated from the
// definitions in core/library/interface.cmake. Before the first call of the process the library's contract
// version and checksums are compared with the ones this client was built with; on a mismatch every call stops
// the process. An operation that declares an error (readArcFolder, bookmarksFromExport) throws it, and
// CoreInternalError for any other failure; any failure of an operation that declares none stops the process.

#include "client_operations.h"
