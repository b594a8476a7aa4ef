#pragma once
// The import: Arc's StorableSidebar.json bytes in, the export model and its counts out, or the one text that
// says why the document was refused. Broken, repeated or unsupported references never fail the import; they
// are left out and counted as skipped. A pure function of the bytes.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/import/arc_document.h"
#include "core/import/arc_error.h"
#include "core/import/sidebar_file.h"
#include "core/support/result.h"

namespace tavolin_import::arc {

struct Parsed {
  file::SidebarFile file;
  std::uint32_t spaces = 0;
  std::uint32_t pinned_tabs = 0;
  std::uint32_t folders = 0;  // in the pinned trees and the favourites
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;
};

tavolin::Result<Parsed, ArcError> parse(std::string_view bytes);

// A favourites root: the profile it belongs to and the id of its container item.
struct FavouriteRoot {
  const json::Value* profile;
  std::string_view container_id;
};

// The roots listed in topAppsContainerIDs: pairs of a profile value and a container id.
tavolin::Result<std::vector<FavouriteRoot>, ArcError> favourite_roots(
    const std::optional<json::Value>& value);

// The records written in place, in order; bare ids are dropped.
template <class T>
std::vector<const T*> objects(const std::vector<IdOr<T>>& list) {
  std::vector<const T*> records;
  records.reserve(list.size());
  for (const auto& element : list) {
    if (const auto* object = std::get_if<Object<T>>(&element)) records.push_back(object->record.get());
  }
  return records;
}

// Adds the tabs and folders of a tree of items, nested folders included, to the two counters.
void tally(const std::vector<file::Item>& items, std::uint32_t& tabs, std::uint32_t& folders);

}  // namespace tavolin_import::arc
