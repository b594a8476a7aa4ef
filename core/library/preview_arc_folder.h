#pragma once
// What an export of an Arc folder holds, line by line, and every entry it leaves out with where and why: from
// the same walk that makes the export, so a preview and an export never disagree.

#include <cstdint>
#include <string>

#include "core/boundary/records.h"
#include "core/support/result.h"

namespace tavolin::library {

// `as_bookmarks` not 0: the lines of the bookmarks file, named as it names them, in place of the export's.
// `with_unpinned` not 0: each space's unpinned tabs too, as the bookmarks file carries them.
tavolin::Result<boundary::ArcSidebarPreview, boundary::ArcSidebarError> preview_arc_folder(
    std::string folder, std::uint32_t as_bookmarks, std::uint32_t with_unpinned);

}  // namespace tavolin::library
