#pragma once
// A preview of an export as the tool prints it: the tree people read, or JSON for scripts. Long lines are not
// wrapped: every address stays whole on its line.

#include <string>

#include "core/client/operations.h"

namespace tavolin::cli {

// One line per space, folder, tab and profile's favourites, indented by depth; the counts sentence; then
// every entry left out with where it stood and why, and the notes.
std::string preview_text(const tavolin::client::ArcSidebarPreview& preview);

// The same as one JSON object: {"counts": {...}, "tree": [...], "leftOut": [...], "notes": [...]}.
std::string preview_json(const tavolin::client::ArcSidebarPreview& preview);

}  // namespace tavolin::cli
