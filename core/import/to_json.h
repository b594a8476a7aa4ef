#pragma once
// The export file's exact bytes: two-space indent, members in model order, absent optionals left out, empty
// lists as "[]", no final line feed. Another program reads these bytes, so the layout never changes.

#include <string>

#include "core/import/sidebar_file.h"

namespace tavolin::import::file {

// The file's bytes. Like every writer of the core, it lets std::bad_alloc through: the library's boundary
// makes it an internal failure, unless a caller's contract names the outcome (read_arc_folder's render
// failure).
std::string to_json(const SidebarFile& file);

}  // namespace tavolin::import::file
