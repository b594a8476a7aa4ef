/*
 * Joins counts already held in a result into one line of name and number pairs, with no newline at
 * the end.
 */
#include "cli/summary.h"

namespace tavolin::cli {

// Zero counts are printed too, so the fields and their order stay fixed.
std::string counts_line(const tavolin::client::ArcSidebarExport& e) {
  return "spaces " + std::to_string(e.spaces) + ", pinnedTabs " + std::to_string(e.pinnedTabs) +
         ", folders " + std::to_string(e.folders) + ", favorites " + std::to_string(e.favorites) +
         ", skipped " + std::to_string(e.skipped);
}

// Unpinned counts are not added to the others: folders 3 with unpinned.folders 2 gives "folders 3"
// and "unpinnedFolders 2".
std::string counts_line(const tavolin::client::ArcSidebarBookmarks& made) {
  return "spaces " + std::to_string(made.spaces) + ", pinnedTabs " + std::to_string(made.pinnedTabs) +
         ", unpinnedTabs " + std::to_string(made.unpinned.tabs) + ", folders " +
         std::to_string(made.folders) + ", favorites " + std::to_string(made.favorites) + ", skipped " +
         std::to_string(made.skipped) + ", unpinnedFolders " + std::to_string(made.unpinned.folders) +
         ", unpinnedSkipped " + std::to_string(made.unpinned.skipped);
}

}  // namespace tavolin::cli
