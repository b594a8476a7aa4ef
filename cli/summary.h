#pragma once
// The one-line summaries the tool prints.

#include <cstdint>
#include <string>

#include "core/client/core_records.h"

namespace tavolin_cli {

// "spaces N, pinnedTabs N, folders N, favorites N, skipped N": every count, for scripts.
std::string counts_line(const tavolin_client::ArcSidebarExport& exported);
// "Found 3 Arc Spaces, 42 pinned tabs and 5 folders.", as the exporter window says it; favourites count as
// pinned tabs.
std::string found_summary(const tavolin_client::ArcSidebarExport& exported);
// "Arc export 2025-01-09.json" for that date.
std::string suggested_file_name(int year, int month, int day, const std::string& extension);

}  // namespace tavolin_cli
