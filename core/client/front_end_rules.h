#pragma once
// The rules both front ends (the window and tavolin-core) show the user, written once so they cannot drift.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/client/operations.h"
#include "core/support/local_date.h"

namespace tavolin::client {

// The tabs the user is told about: favourites are pinned tabs too. Widened, so the sum cannot overflow.
std::uint64_t tabsShown(const ArcSidebarExport& exported);

// "3 folders", "1 folder": the noun singular for exactly one.
std::string countOf(std::uint64_t count, std::string_view singular, std::string_view plural);

// "Found 3 Arc Spaces, 42 pinned tabs and 5 folders.", each noun singular for exactly one.
std::string summarySentence(std::uint64_t spaces, std::uint64_t tabs, std::uint64_t folders);

// "Unpinned: 12 tabs and 2 folders; 1 entry left out.": the unpinned sections a bookmarks file was asked to
// carry, counted apart from the export's.
std::string unpinnedSentence(const UnpinnedCounts& unpinned);

using CalendarDate = tavolin::CalendarDate;

// "Arc export 2025-01-09.json" for that date and extension.
std::string suggestedFileName(const CalendarDate& date, std::string_view extension);

// "Arc bookmarks 2025-01-09.html": the bookmarks file for other browsers, for that date.
std::string suggestedBookmarksFileName(const CalendarDate& date);

// The user's own home folder from the user database (Windows: the user's profile folder), not $HOME (which a
// sandbox or sudo may have moved); $HOME only when the database has no usable entry, and "/" when neither
// names one.
std::string realHomeFolder();

}  // namespace tavolin::client
