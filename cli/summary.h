#pragma once
// The counts line the tool prints for scripts; the sentence people read is the core client's summarySentence.

#include <string>

#include "core/client/operations.h"

namespace tavolin::cli {

// "spaces N, pinnedTabs N, folders N, favorites N, skipped N": every count, for scripts.
std::string counts_line(const tavolin::client::ArcSidebarExport& exported);

// The same with unpinnedTabs after pinnedTabs, and the unpinned sections' folders and entries left out at the
// end: the counts of a bookmarks file made with unpinned tabs. `skipped` is the export's alone.
std::string counts_line(const tavolin::client::ArcSidebarBookmarks& made);

}  // namespace tavolin::cli
