#pragma once
// The import: Arc's StorableSidebar.json bytes in, the export model and its counts out, or the one text that
// says why the document was refused. Broken, repeated or unsupported references never fail the import; they
// are left out and counted as skipped. A pure function of the bytes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/import/arc_document.h"
#include "core/import/arc_error.h"
#include "core/import/sidebar_file.h"
#include "core/support/result.h"

namespace tavolin::import::arc {

struct Parsed {
  file::SidebarFile file;
  std::uint32_t spaces = 0;
  std::uint32_t pinned_tabs = 0;
  std::uint32_t folders = 0;  // in the pinned trees and the favourites
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;
};

tavolin::Result<Parsed, ArcError> parse(std::string_view bytes);

}  // namespace tavolin::import::arc
