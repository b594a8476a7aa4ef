/*
 * Parses the folder's sidebar once and renders the resulting model as bookmarks text, returned
 * with the parse's own counts; a failed read or parse ends the call with its error unchanged.
 */
#include "core/library/arc_folder_bookmarks.h"

#include <new>
#include <utility>

#include "core/import/to_bookmarks.h"
#include "core/library/read_arc_folder.h"

namespace tavolin::library {

tavolin::Result<boundary::ArcSidebarBookmarks, boundary::ArcSidebarError> arc_folder_bookmarks(
    std::string folder, std::uint32_t with_unpinned) {
  // Any nonzero flag counts, 2 as much as 1; the renderer's argument below repeats this test, so
  // change both together.
  auto read = parse_arc_folder(folder, {.unpinned = with_unpinned != 0});
  if (!read) return std::move(read).error();
  const import::arc::Parsed& parsed = read.value();
  return boundary::ArcSidebarBookmarks{
      .spaces = parsed.spaces,
      .pinnedTabs = parsed.pinned_tabs,
      .folders = parsed.folders,
      .favorites = parsed.favorites,
      .skipped = parsed.skipped,
      .unpinned = parsed.unpinned_counts,
      .file = import::bookmarks::to_bookmarks(parsed.file, with_unpinned != 0 ? &parsed.unpinned : nullptr)};
}

}  // namespace tavolin::library
