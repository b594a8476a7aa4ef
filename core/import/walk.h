#pragma once
// The walk over Arc's item tree: from a section's container item down through folders and split views,
// turning what it reaches into export items. Every item expands at most once (`seen`) and is found by id in
// constant expected time whatever its id, so the walk is linear in the references it follows, whatever
// cycles, sharing or chosen ids the document holds. Whatever it reaches and cannot use is left out and
// counted in `skipped`, and told to a `LeftOutList` when one is given (a preview), with where it stood and
// why; the walk never fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/boundary/records.h"
#include "core/import/arc_document.h"
#include "core/import/sidebar_file.h"
#include "core/support/saturating.h"

namespace tavolin::import::arc {

// What a place of the list stands for in the export's tree, so that a preview of the bookmarks file can name
// it as the file does.
struct PlaceOrigin {
  enum class Kind : std::uint8_t {
    pinned,      // space `at`'s pinned section
    unpinned,    // space `at`'s unpinned section
    favourites,  // favourites root `at`
    folder,      // the folder at position `at` among the items of its parent place's section or folder
    item,        // an item left out, with what it held: the file has no folder for it
  };
  Kind kind = Kind::item;
  std::uint32_t at = 0;
};

// What a preview is told of the entries left out. Each place and each item is held once and the entries
// refer to them, so the list grows with the references the document holds, never with how long a name
// repeated under them is.
struct LeftOutList {
  std::vector<boundary::PreviewPlace> places;
  std::vector<PlaceOrigin> origins;  // by place
  std::vector<boundary::LeftOutItem> items;
  std::string unknown_ids;  // the ids no item has, as the entries' idStart and idLength cut them
  std::vector<boundary::LeftOut> entries;
};

class Walk {
 public:
  // Folders and split views are opened down to this depth; deeper ones are skipped.
  static constexpr std::uint32_t max_open_depth = 31;

  // Indexes the items by id; of two items with the same id, the first is kept. The items must outlive the
  // walk, and `told` (when given) must outlive it too.
  explicit Walk(const Records<ArcItem>& items, LeftOutList* told = nullptr);

  // Where a section's entries left out are told as standing: a place `name` (standing for `origin`) inside
  // `parent` (index + 1; 0 for none) or, when there is none, inside a place `outer` made around it. Each is
  // made only once something is left out there.
  struct Where {
    std::string_view name;
    PlaceOrigin origin;
    std::uint32_t parent = 0;
    std::string_view outer = {};
    PlaceOrigin outer_origin = {};
  };

  // The converted content of the section whose container item has this id.
  std::vector<file::Item> section(std::string_view container_id, const Where& where);
  // The place the last section's entries stood in, its index + 1; 0 when none was made.
  std::uint32_t last_section_place() const { return last_section_place_; }

  std::uint32_t skipped() const { return skipped_; }

 private:
  static constexpr std::size_t none = SIZE_MAX;
  using Reason = boundary::LeftOutReason;

  // A place being walked through: a section or a folder. It is made a place of the list only once an entry is
  // left out in it, so a preview names no folder it has nothing to say of.
  struct Frame {
    std::string_view name;
    PlaceOrigin origin;
    std::uint32_t place = 0;  // its index + 1 in the list, once made
  };
  class InFrame;

  // What skip_all still has to go through: the rest of a list, and the place (index + 1) it stands in.
  struct Pending {
    Strings ids;
    std::uint32_t place;
  };

  // A place of the list; its index + 1, or 0 when nothing is told.
  std::uint32_t add_place(std::uint32_t parent, std::string_view name, PlaceOrigin origin);
  // The index of the first item with this id, or `none`.
  std::size_t find(std::string_view id) const;
  // Converts the parent's children, appending them to `out`.
  void children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out);
  // Counts the item's children and everything under them as skipped, told as standing in a place named
  // after the item.
  void skip_all(std::size_t parent, const Reason& why);
  // Marks the item as reached; false when it was reached before. An id no item has is never expanded, so
  // only items need marking.
  bool reach(std::size_t index) {
    if (seen_[index]) return false;
    seen_[index] = true;
    return true;
  }
  void count_skipped() { tavolin::saturating_add(skipped_, std::uint32_t{1}); }
  // Counts an entry as skipped and, for a preview, tells it: the item at `index`, or the `id` no item has.
  void leave_out(std::size_t index, std::string_view id, const Reason& why) {
    count_skipped();
    if (told_ != nullptr) tell(place_here(), index, id, why);
  }
  void tell(std::uint32_t place, std::size_t index, std::string_view id, const Reason& why);
  // The place being walked, made (with the frames under it) when it was not yet; its index + 1.
  std::uint32_t place_here();
  // The item told once; its index + 1 among the items told.
  std::uint32_t described(std::size_t index);
  // Why an item that is neither a tab nor an openable folder or split view is left out.
  static Reason why_not_exported(const ArcItem& item);

  const Records<ArcItem>& items_;
  // Open addressing under a keyed hash: each slot holds an item's index + 1, or 0 when empty. At most half
  // the slots are taken, so a lookup probes few slots for any document.
  std::vector<std::uint32_t> slots_;
  std::vector<bool> seen_;  // by item index
  std::uint32_t skipped_ = 0;
  std::vector<Pending> pending_;  // skip_all's lists still to go through, kept for its capacity
  // Kept only for a preview:
  LeftOutList* told_;
  std::vector<Frame> frames_;
  std::uint32_t section_parent_ = 0;
  std::uint32_t last_section_place_ = 0;
  std::vector<std::uint32_t> described_;  // by item index: its index + 1 among the items told, or 0
};

}  // namespace tavolin::import::arc
