#pragma once
// The application's side of the core library's C interface: every operation under its application name
// (readArcFolder for read_arc_folder), declared in core/client/operations.h with the values it takes and
// gives, both generated from core/boundary/interface.table. Before the first call of the process the
// library's contract version and checksums are compared with the ones this client was built with; on a
// mismatch every call stops the process. An operation that declares an error (readArcFolder,
// bookmarksFromExport) throws it (core/client/core_errors.h), and CoreInternalError for any other failure;
// any failure of an operation that declares none stops the process.

#include "core/client/core_internal_error.h"
#include "core/client/operations.h"
