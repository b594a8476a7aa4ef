#include "core/library/preview_arc_folder.h"

#include <utility>
#include <variant>
#include <vector>

#include "core/import/to_bookmarks.h"
#include "core/library/read_arc_folder.h"

namespace tavolin::library {

namespace {

using boundary::PreviewLine;
namespace line = boundary::preview_item;

// A line made in place in the list: moving a whole line in makes GCC 12 (at -O2 with ThreadSanitizer) warn of
// a string read uninitialized in a case that holds none.
template <class Item>
void add_line(std::vector<PreviewLine>& lines, std::uint32_t depth, Item item) {
  PreviewLine& line = lines.emplace_back();
  line.depth = depth;
  line.item.emplace<Item>(std::move(item));
}

void add_items(const std::vector<import::file::Item>& items, std::uint32_t depth,
               std::vector<PreviewLine>& lines) {
  for (const import::file::Item& item : items) {
    if (const auto* tab = std::get_if<import::file::Tab>(&item.kind)) {
      add_line(lines, depth, line::Tab{.title = tab->title, .url = tab->url});
      continue;
    }
    const auto& folder = std::get<import::file::Folder>(item.kind);
    add_line(lines, depth, line::Folder{.title = folder.title.value_or("")});
    add_items(folder.items, depth + 1, lines);
  }
}

// The export's tree: each space with its pinned section (and its unpinned one, when read), then each
// profile's favourites, in the export's order.
std::vector<PreviewLine> tree(const import::arc::Parsed& parsed) {
  std::vector<PreviewLine> lines;
  const auto& spaces = parsed.file.spaces;
  for (std::size_t i = 0; i < spaces.size(); ++i) {
    add_line(lines, 0, line::Space{.name = spaces[i].name.value_or(""), .profile = spaces[i].profile});
    add_items(spaces[i].pinned, 1, lines);
    if (i < parsed.unpinned.size() && !parsed.unpinned[i].empty()) {
      add_line(lines, 1, line::Unpinned{});
      add_items(parsed.unpinned[i], 2, lines);
    }
  }
  for (const import::file::FavoriteGroup& group : parsed.file.favorites) {
    add_line(lines, 0, line::Favorites{.profile = group.profile});
    add_items(group.items, 1, lines);
  }
  return lines;
}

// The places left out in, named as the bookmarks file names the folders they stand for ("Docs (2)", "Space
// 2", "🏡 Personal"); a place the file has no folder for (an item left out, a section that holds nothing)
// keeps its name. Each place is found from its parent, which comes before it, so one pass finds them all.
void name_as_bookmarks(const import::arc::Parsed& parsed, const import::bookmarks::FolderNames& names,
                       std::vector<boundary::PreviewPlace>& places,
                       const std::vector<import::arc::PlaceOrigin>& origins,
                       const std::vector<std::vector<import::file::Item>>* unpinned) {
  using Kind = import::arc::PlaceOrigin::Kind;
  using Items = std::vector<import::file::Item>;
  // What each place holds in the export, and where its own items start there (a favourites root's items
  // follow those of the roots of its profile before it).
  std::vector<const Items*> holds(places.size(), nullptr);
  std::vector<std::size_t> first(places.size(), 0);
  const auto& file = parsed.file;
  for (std::size_t i = 0; i < places.size() && i < origins.size(); ++i) {
    const import::arc::PlaceOrigin origin = origins[i];
    switch (origin.kind) {
      case Kind::pinned:
        if (origin.at < file.spaces.size()) holds[i] = &file.spaces[origin.at].pinned;
        break;
      case Kind::unpinned:
        if (unpinned != nullptr && origin.at < unpinned->size()) holds[i] = &(*unpinned)[origin.at];
        break;
      case Kind::favourites:
        if (origin.at < parsed.favorite_roots.size()) {
          const import::arc::FavoriteRootItems& root = parsed.favorite_roots[origin.at];
          for (const import::file::FavoriteGroup& group : file.favorites) {
            if (group.profile == root.profile) holds[i] = &group.items;
          }
          first[i] = root.first;
        }
        break;
      case Kind::folder: {
        const std::uint32_t parent = places[i].parent;
        if (parent == 0 || parent > i || holds[parent - 1] == nullptr) break;
        const Items& siblings = *holds[parent - 1];
        const std::size_t at = first[parent - 1] + origin.at;
        if (at >= siblings.size()) break;
        if (const auto* folder = std::get_if<import::file::Folder>(&siblings[at].kind))
          holds[i] = &folder->items;
        break;
      }
      case Kind::item:
        break;
    }
    if (holds[i] == nullptr) continue;
    if (const auto named = names.find(holds[i]); named != names.end()) places[i].name = named->second;
  }
}

}  // namespace

tavolin::Result<boundary::ArcSidebarPreview, boundary::ArcSidebarError> preview_arc_folder(
    std::string folder, std::uint32_t as_bookmarks, std::uint32_t with_unpinned) {
  auto read = parse_arc_folder(folder, {.unpinned = with_unpinned != 0, .preview = true});
  if (!read) return std::move(read).error();
  import::arc::Parsed& parsed = read.value();
  import::arc::LeftOutList& left_out = parsed.left_out;
  const auto* unpinned = with_unpinned != 0 ? &parsed.unpinned : nullptr;
  std::vector<PreviewLine> lines;
  if (as_bookmarks != 0) {
    import::bookmarks::FolderNames names;
    lines = import::bookmarks::bookmarks_lines(parsed.file, unpinned, &names);
    name_as_bookmarks(parsed, names, left_out.places, left_out.origins, unpinned);
  } else {
    lines = tree(parsed);
  }
  return boundary::ArcSidebarPreview{.spaces = parsed.spaces,
                                     .pinnedTabs = parsed.pinned_tabs,
                                     .folders = parsed.folders,
                                     .favorites = parsed.favorites,
                                     .skipped = parsed.skipped,
                                     .unpinned = parsed.unpinned_counts,
                                     .lines = std::move(lines),
                                     .places = std::move(left_out.places),
                                     .items = std::move(left_out.items),
                                     .unknownIds = std::move(left_out.unknown_ids),
                                     .leftOut = std::move(left_out.entries),
                                     .notes = std::move(parsed.notes)};
}

}  // namespace tavolin::library
