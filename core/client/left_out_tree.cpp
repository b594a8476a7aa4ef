#include "core/client/left_out_tree.h"

#include <cstddef>

namespace tavolin::client {

namespace {

// The values grouped by key (keys below `keys`), keeping their order within each group: `at[k]` to
// `at[k + 1]` in `grouped` are key k's.
template <class KeyOf>
void group(std::size_t count, std::size_t keys, KeyOf&& key_of, std::vector<std::uint32_t>& at,
           std::vector<std::uint32_t>& grouped) {
  at.assign(keys + 1, 0);
  for (std::size_t i = 0; i < count; ++i) ++at[key_of(i) + 1];
  for (std::size_t k = 0; k < keys; ++k) at[k + 1] += at[k];
  grouped.resize(count);
  std::vector<std::uint32_t> next(at.begin(), at.end() - 1);
  for (std::size_t i = 0; i < count; ++i) grouped[next[key_of(i)]++] = static_cast<std::uint32_t>(i);
}

}  // namespace

LeftOutTree::LeftOutTree(const ArcSidebarPreview& preview) {
  const std::size_t places = preview.places.size();
  // A place encloses only places made before it, so a parent is always an earlier index; anything else
  // (which the core never gives) is taken for a section, so no reference can make a cycle. An entry's place
  // out of the table is the first place.
  const auto parent_slot = [&](std::size_t place) -> std::uint32_t {
    const std::uint32_t parent = preview.places[place].parent;
    return parent != 0 && parent <= place ? parent : none;
  };
  const auto place_of = [&](std::size_t entry) -> std::uint32_t {
    const std::uint32_t place = preview.leftOut[entry].place;
    return place < places ? place : 0;
  };
  if (places == 0) {
    entries_at_.assign(1, 0);
    children_at_.assign(2, 0);
    return;
  }
  group(preview.leftOut.size(), places, place_of, entries_at_, entries_);
  group(places, places + 1, parent_slot, children_at_, children_);
  within_.assign(places, 0);
  for (std::size_t place = places; place-- > 0;) {
    within_[place] += entries_at_[place + 1] - entries_at_[place];
    if (const std::uint32_t slot = parent_slot(place); slot != none) within_[slot - 1] += within_[place];
  }
}

}  // namespace tavolin::client
