#include "core/import/parse.h"

#include <algorithm>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

#include "core/import/profile_numbers.h"
#include "core/import/walk.h"
#include "core/support/huge_pages.h"
#include "core/support/saturating.h"

namespace tavolin::import::arc {

namespace {

using tavolin::Result;

// The version gate: only version 1 goes on to the sidebar.
Result<void, ArcError> version_gate(const Head& head) {
  if (!head.version || head.version->is_null()) return ArcError{"no version"};
  const auto* number = head.version->get_if<json::Number>();
  if (number == nullptr) return ArcError{"version isn't a number"};
  const auto* whole = std::get_if<std::uint64_t>(number);
  if (whole == nullptr) return ArcError{"version isn't a whole number"};
  if (*whole != 1) return ArcError{"version " + std::to_string(*whole)};
  return {};
}

// The head and the root of the document, read in one pass. The head view's failure comes first, then the
// version gate's, then the root view's (which fault each view reports: `Outcome` in arc_document.cpp).
Result<Document, ArcError> read_views(std::string_view bytes, std::pmr::memory_resource& arena) {
  Views views = read_document(bytes, arena);
  if (!views.head) return shape_error(views.head.error());
  if (auto gate = version_gate(views.head.value()); !gate) return std::move(gate).error();
  if (!views.root) return shape_error(views.root.error());
  return Document{std::move(views.head).value(), std::move(views.root).value()};
}

Container* sidebar_container(Root& root) {
  if (!root.sidebar || !root.sidebar->container) return nullptr;
  return &*root.sidebar->container;
}

std::optional<std::string> given(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// A favorites root: the profile it belongs to and the id of its container item.
struct FavoriteRoot {
  const json::Value* profile;
  std::string_view container_id;
};

// The roots listed in topAppsContainerIDs: pairs of a profile value and a container id.
Result<std::vector<FavoriteRoot>, ArcError> favorite_roots(const std::optional<json::Value>& value) {
  std::vector<FavoriteRoot> roots;
  if (!value || value->is_null()) return roots;
  const auto* list = value->get_if<json::Array>();
  if (list == nullptr) return ArcError{"favourites aren't a list"};
  if (list->size() % 2 != 0) return ArcError{"favourites list has an odd count"};
  roots.reserve(list->size() / 2);
  for (std::size_t i = 0; i < list->size(); i += 2) {
    const auto* id = (*list)[i + 1].get_if<std::string_view>();
    if (id == nullptr) return ArcError{"a favourites root isn't an ID"};
    roots.push_back(FavoriteRoot{&(*list)[i], *id});
  }
  return roots;
}

// Adds the tabs and folders of a tree of items, nested folders included, to the two counters.
void tally(const std::vector<file::Item>& items, std::uint32_t& tabs, std::uint32_t& folders) {
  for (const file::Item& item : items) {
    if (const auto* folder = std::get_if<file::Folder>(&item.kind)) {
      tavolin::saturating_add(folders, std::uint32_t{1});
      tally(folder->items, tabs, folders);
    } else {
      tavolin::saturating_add(tabs, std::uint32_t{1});
    }
  }
}

std::vector<file::FavoriteGroup> favorite_groups(const std::vector<FavoriteRoot>& roots,
                                                 const std::vector<std::uint32_t>& numbers, Walk& walk,
                                                 std::vector<FavoriteRootItems>& went) {
  std::vector<file::FavoriteGroup> groups;
  std::unordered_map<std::uint32_t, std::size_t> group_of_profile;
  went.reserve(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    std::vector<file::Item> items = walk.section(
        roots[i].container_id,
        {.name = "Favourites",
         .origin = {.kind = PlaceOrigin::Kind::favourites, .at = static_cast<std::uint32_t>(i)}});
    const auto [at, added] = group_of_profile.try_emplace(numbers[i], groups.size());
    if (added) {
      went.push_back(FavoriteRootItems{.profile = numbers[i], .first = 0});
      groups.push_back(file::FavoriteGroup{numbers[i], std::move(items)});
    } else {
      auto& group = groups[at->second].items;
      went.push_back(FavoriteRootItems{.profile = numbers[i], .first = group.size()});
      std::move(items.begin(), items.end(), std::back_inserter(group));
    }
  }
  std::erase_if(groups, [](const file::FavoriteGroup& group) { return group.items.empty(); });
  std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.profile < b.profile; });
  return groups;
}

// A space as a preview names it.
std::string space_place(const ArcSpace& space) {
  return space.title.empty() ? std::string("untitled space") : std::string(space.title);
}

// What a preview says beside the entries left out: spaces that name no pinned section, and favourites kept
// for a profile no space has.
void note_sections(const Records<ArcSpace>& spaces, const std::vector<file::FavoriteGroup>& groups,
                   std::vector<boundary::PreviewNote>& notes) {
  std::vector<std::uint32_t> space_profiles;
  for (const ArcSpace& space : spaces) {
    space_profiles.push_back(space.profile);
    if (!space.pinned_container)
      notes.emplace_back(boundary::preview_note::NoPinnedSection{.space = space_place(space)});
  }
  for (const file::FavoriteGroup& group : groups) {
    if (std::find(space_profiles.begin(), space_profiles.end(), group.profile) == space_profiles.end()) {
      notes.emplace_back(boundary::preview_note::FavoritesOfNoSpace{.profile = group.profile});
    }
  }
}

}  // namespace

Result<Parsed, ArcError> parse(std::string_view bytes) {
  return parse(bytes, ParseOptions{});
}

Result<Parsed, ArcError> parse(std::string_view bytes, const ParseOptions& options) {
  // A large document starts the arena at a huge page, so that none of its blocks lies on small pages; a small
  // one starts it small, as it needs little.
  std::pmr::monotonic_buffer_resource arena(
      std::clamp<std::size_t>(bytes.size() / 16, 4096, tavolin::huge_page_size),
      &tavolin::huge_page_blocks());
  auto views = read_views(bytes, arena);
  if (!views) return std::move(views).error();
  Container* container = sidebar_container(views.value().root);
  if (container == nullptr) return ArcError{"no sidebar container"};

  const Records<ArcSpace>& arc_spaces = *container->spaces;
  auto roots = favorite_roots(container->top_apps_container_ids);
  if (!roots) return std::move(roots).error();

  // The spaces' profiles were numbered as they were read; the roots' come after them.
  profiles::ProfileNumbers& profiles = container->profile_numbers;
  std::vector<std::uint32_t> root_profiles;
  root_profiles.reserve(roots.value().size());
  for (const FavoriteRoot& root : roots.value()) root_profiles.push_back(profiles.number(*root.profile));

  Parsed parsed{file::SidebarFile("arc", {}, {})};
  Walk walk(*container->items, options.preview ? &parsed.left_out : nullptr);
  std::vector<file::Space> spaces;
  spaces.reserve(arc_spaces.size());
  // Where each space's pinned section told its entries, for a preview.
  std::vector<std::uint32_t> space_places;
  space_places.reserve(options.preview ? arc_spaces.size() : 0);
  for (const ArcSpace& arc_space : arc_spaces) {
    file::Space space;
    if (arc_space.pinned_container) {
      const std::string place = options.preview ? space_place(arc_space) : std::string();
      space.pinned = walk.section(
          *arc_space.pinned_container,
          {.name = place,
           .origin = {.kind = PlaceOrigin::Kind::pinned, .at = static_cast<std::uint32_t>(spaces.size())}});
    }
    if (options.preview) space_places.push_back(arc_space.pinned_container ? walk.last_section_place() : 0);
    space.name = given(arc_space.title);
    space.emoji = given(arc_space.emoji);
    space.profile = arc_space.profile;
    spaces.push_back(std::move(space));
  }
  std::vector<file::FavoriteGroup> groups =
      favorite_groups(roots.value(), root_profiles, walk, parsed.favorite_roots);
  parsed.skipped = walk.skipped();
  // Last, so that what the export holds is the same with or without them.
  if (options.unpinned) {
    parsed.unpinned.reserve(arc_spaces.size());
    for (std::size_t i = 0; i < arc_spaces.size(); ++i) {
      const ArcSpace& arc_space = arc_spaces[i];
      std::vector<file::Item>& section = parsed.unpinned.emplace_back();
      if (!arc_space.unpinned_container) continue;
      // The unpinned tabs stand inside their space: the place its pinned section made, else one made for it
      // once something is left out.
      const std::uint32_t at = static_cast<std::uint32_t>(i);
      const std::string space =
          options.preview && space_places[i] == 0 ? space_place(arc_space) : std::string();
      section = walk.section(*arc_space.unpinned_container,
                             {.name = options.preview ? "Unpinned tabs" : "",
                              .origin = {.kind = PlaceOrigin::Kind::unpinned, .at = at},
                              .parent = options.preview ? space_places[i] : 0,
                              .outer = space,
                              .outer_origin = {.kind = PlaceOrigin::Kind::pinned, .at = at}});
      tally(section, parsed.unpinned_counts.tabs, parsed.unpinned_counts.folders);
    }
    parsed.unpinned_counts.skipped = walk.skipped() - parsed.skipped;
  }
  if (options.preview) note_sections(arc_spaces, groups, parsed.notes);

  parsed.spaces = static_cast<std::uint32_t>(std::min<std::size_t>(spaces.size(), UINT32_MAX));
  for (const file::Space& space : spaces) tally(space.pinned, parsed.pinned_tabs, parsed.folders);
  for (const file::FavoriteGroup& group : groups) tally(group.items, parsed.favorites, parsed.folders);
  parsed.file = file::SidebarFile("arc", std::move(spaces), std::move(groups));
  return parsed;
}

}  // namespace tavolin::import::arc
