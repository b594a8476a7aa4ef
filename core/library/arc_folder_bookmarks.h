#pragma once
// An Arc folder's export as a bookmarks file for any browser, made straight from the sidebar so that it can
// carry what the export has no place for: each space's unpinned tabs, when asked for.

#include <cstdint>
#include <string>

#include "core/boundary/records.h"
#include "core/support/result.h"

namespace tavolin::library {

// `with_unpinned` not 0: each space whose unpinned section holds anything gets it as a last sub-folder.
tavolin::Result<boundary::ArcSidebarBookmarks, boundary::ArcSidebarError> arc_folder_bookmarks(
    std::string folder, std::uint32_t with_unpinned);

}  // namespace tavolin::library
