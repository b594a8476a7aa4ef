#include "cli/summary.h"

namespace tavolin::cli {

std::string counts_line(const tavolin::client::ArcSidebarExport& e) {
  return "spaces " + std::to_string(e.spaces) + ", pinnedTabs " + std::to_string(e.pinnedTabs) +
         ", folders " + std::to_string(e.folders) + ", favorites " + std::to_string(e.favorites) +
         ", skipped " + std::to_string(e.skipped);
}

}  // namespace tavolin::cli
