#pragma once
// The parts of Arc's StorableSidebar.json that the import reads, as records, and the two views of the
// document: the head (only the version) and the root (only the sidebar). Everything else in Arc's document is
// skipped with its syntax checked.
//
// Records refer to the document's bytes and to the arena of the read that made them, without copying; they
// live no longer than both. A member holding null counts as absent; a record member written twice is a
// failure.
//
// A document of up to 64 MiB must be read within a small multiple of its size, however it is made up, so
// nothing the import never uses is kept: the bare ids among spaces and items, the containers other than the
// one the import reads, an item's data when it has none. Everything is still read and checked as before.

#include <cstdint>
#include <deque>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>

#include "core/import/profile_numbers.h"
#include "core/json/failure.h"
#include "core/json/unescape.h"
#include "core/json/value.h"
#include "core/support/result.h"

namespace tavolin::import::arc {

using Strings = std::span<const std::string_view>;

// An item's texts stay as written until the walk reaches the item: most items are never reached, and most
// addresses are written with escaped slashes.
struct ArcTab {
  std::optional<json::CheckedString> saved_url;
  std::optional<json::CheckedString> saved_title;
};

struct ItemData {
  std::optional<ArcTab> tab;
  bool list = false;        // present and not null, whatever it holds
  bool split_view = false;  // likewise
  // The first other member, which names a kind the export does not take ("note", "easel"); empty when none.
  std::string_view other_kind;
};

struct ArcItem {
  std::string_view id;
  std::optional<json::CheckedString> title;
  std::optional<Strings> children_ids;
  const ItemData* data = nullptr;  // in the arena; null when absent
};

// A space keeps only what the conversion uses, worked out as it is read: an empty space costs one record, and
// there can be millions of those in a file under the size limit.
struct ArcSpace {
  std::string_view title;  // empty when absent
  // The partner of the first "pinned" label among the label/id pairs of containerIDs; without one, the id
  // after the first "pinned" marker of newContainerIDs (the form Arc on Windows writes).
  std::optional<std::string_view> pinned_container;
  // The same for the "unpinned" section, whose tabs go only into a bookmarks file that asks for them.
  std::optional<std::string_view> unpinned_container;
  // customInfo.iconType's "emoji_v2", else its "emoji", when either is a non-empty text; else empty.
  std::string_view emoji;
  std::uint32_t profile = 0;  // numbered as the container's spaces are read, in their order
};

// The records written in place among the elements of `spaces` or `items`, in order; the bare ids beside them
// are read and dropped. Records stay where they are put as the list grows, so no list is ever copied.
template <class T>
using Records = std::pmr::deque<T>;

struct Container {
  std::optional<Records<ArcSpace>> spaces;
  // The profiles of `spaces`, numbered in order; the favourites' profiles are numbered after them.
  profiles::ProfileNumbers profile_numbers;
  std::optional<Records<ArcItem>> items;
  std::optional<json::Value> top_apps_container_ids;
};

struct Sidebar {
  // The first element of `containers` that has both `spaces` and `items`; the others are read, not kept.
  std::optional<Container> container;
};

struct Head {
  std::optional<json::Value> version;
};

struct Root {
  std::optional<Sidebar> sidebar;
};

struct Document {
  Head head;
  Root root;
};

// Both views' outcomes from one pass over the document.
struct Views {
  tavolin::Result<Head, json::Failure> head;
  tavolin::Result<Root, json::Failure> root;
};

// Which views a read reads. A view not read passes over its member as over any other and reports only a fault
// that makes the document no JSON. The import reads both; reading each alone is how the tests show that one
// pass gives each view the outcome it would have alone.
enum class ViewsRead { both, head, root };

// Reads the whole document once; record lists and the strings that had to be unescaped are placed in `arena`.
// Which fault each view reports when there are several is ranked in one place, at `Outcome` in
// arc_document.cpp.
Views read_document(std::string_view bytes, std::pmr::memory_resource& arena,
                    ViewsRead which = ViewsRead::both);

}  // namespace tavolin::import::arc
