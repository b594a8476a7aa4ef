#pragma once
// The export file's exact bytes: two-space indent, members in model order, absent optionals left out, empty
// lists as "[]", no final line feed. Another program reads these bytes, so the layout never changes.

#include <optional>
#include <string>

#include "core/import/sidebar_file.h"

namespace tavolin_import::file {

// The file's bytes, or nothing when they could not be produced (memory ran out).
std::optional<std::string> to_json(const SidebarFile& file);

}  // namespace tavolin_import::file
