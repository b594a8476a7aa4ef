#pragma once
// A preview of an export as the tool prints it: the tree people read, or JSON for scripts. Both are written
// as they are made, and what they print grows with the sidebar's size alone: each place and item is printed
// once and referred to, and in the text every name and address is cut at `shown_length` characters.

#include <cstddef>

#include "cli/pieces.h"
#include "core/client/operations.h"

namespace tavolin::cli {

// The characters of any one text the tree shows; "…" stands for the rest, which --json keeps.
inline constexpr std::size_t shown_length = 256;

// One line per space, folder, tab and profile's favourites, indented by depth; the counts sentence (and the
// unpinned sections' counts when they were asked for); then every entry left out, under a heading for each
// place it stood in, with why; and the notes.
void preview_text(const tavolin::client::ArcSidebarPreview& preview, bool with_unpinned, Pieces& out);

// The same as one JSON object, its schema documented in the README.
void preview_json(const tavolin::client::ArcSidebarPreview& preview, Pieces& out);

}  // namespace tavolin::cli
