#pragma once
// The import: Arc's StorableSidebar.json bytes in, the export model and its counts out, or the one text that
// says why the document was refused. Broken, repeated or unsupported references never fail the import; they
// are left out and counted as skipped. A pure function of the bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/boundary/records.h"
#include "core/import/arc_document.h"
#include "core/import/arc_error.h"
#include "core/import/sidebar_file.h"
#include "core/import/walk.h"
#include "core/support/result.h"

namespace tavolin::import::arc {

// Where a favourites root's items went in the export: the group of its profile, from this position on.
struct FavoriteRootItems {
  std::uint32_t profile = 0;
  std::size_t first = 0;
};

struct Parsed {
  file::SidebarFile file;
  std::uint32_t spaces = 0;
  std::uint32_t pinned_tabs = 0;
  std::uint32_t folders = 0;  // in the pinned trees and the favourites
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;  // in the pinned trees and the favourites
  // Asked for in ParseOptions:
  std::vector<std::vector<file::Item>> unpinned{};  // each space's unpinned section, in the file's order
  boundary::UnpinnedCounts unpinned_counts{};
  std::vector<FavoriteRootItems> favorite_roots{};  // by root, so that the places told of one can be found
  LeftOutList left_out{};  // every entry counted in `skipped` and the unpinned sections'
  // Spaces without a pinned section, favourites of no space's profile.
  std::vector<boundary::PreviewNote> notes{};
};

struct ParseOptions {
  // Each space's unpinned section too, walked after everything the export holds, so the export is the same.
  bool unpinned = false;
  // Every entry left out, with where and why, from the same walk that makes the export.
  bool preview = false;
};

tavolin::Result<Parsed, ArcError> parse(std::string_view bytes);
tavolin::Result<Parsed, ArcError> parse(std::string_view bytes, const ParseOptions& options);

}  // namespace tavolin::import::arc
