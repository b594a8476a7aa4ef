#pragma once
// The walk over Arc's item tree: from a section's container item down through folders and split views,
// turning what it reaches into export items. Every item expands at most once (`seen`) and is found by id in
// constant expected time whatever its id, so the walk is linear in the references it follows, whatever
// cycles, sharing or chosen ids the document holds. Whatever it reaches and cannot use is left out and
// counted in `skipped`, and told to `left_out` when one is given (a preview), with where it stood and why;
// the walk never fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/boundary/records.h"
#include "core/import/arc_document.h"
#include "core/import/sidebar_file.h"
#include "core/support/saturating.h"

namespace tavolin::import::arc {

using boundary::LeftOut;

class Walk {
 public:
  // The characters of an address a reason quotes; the rest is cut.
  static constexpr std::size_t quoted_address_length = 40;
  // Folders and split views are opened down to this depth; deeper ones are skipped.
  static constexpr std::uint32_t max_open_depth = 31;

  // Indexes the items by id; of two items with the same id, the first is kept. The items must outlive the
  // walk.
  explicit Walk(const Records<ArcItem>& items, std::vector<LeftOut>* left_out = nullptr);

  // The converted content of the section whose container item has this id; `place` names it for what is
  // left out ("Personal", "Favourites").
  std::vector<file::Item> section(std::string_view container_id, std::string_view place);

  std::uint32_t skipped() const { return skipped_; }

 private:
  static constexpr std::size_t none = SIZE_MAX;

  // The index of the first item with this id, or `none`.
  std::size_t find(std::string_view id) const;
  // Converts the parent's children, appending them to `out`.
  void children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out);
  // Counts the ids and everything under them as skipped; `inside` says what they stand in.
  void skip_all(const std::optional<Strings>& ids, std::string_view inside);
  // Marks the item as reached; false when it was reached before. An id no item has is never expanded, so
  // only items need marking.
  bool reach(std::size_t index) {
    if (seen_[index]) return false;
    seen_[index] = true;
    return true;
  }
  void count_skipped() { tavolin::saturating_add(skipped_, std::uint32_t{1}); }
  // Counts an entry as skipped and, for a preview, tells where and why. `why` is called only then.
  template <class Entry, class Why>
  void leave_out(Entry&& entry, Why&& why) {
    count_skipped();
    if (left_out_ != nullptr) left_out_->push_back(LeftOut{place(), entry(), why()});
  }
  // The place of what is being walked: the section's name and the folders' titles, joined.
  std::string place() const;
  // An item's title, else its tab's title or address, else its id.
  static std::string entry_of(const ArcItem& item);
  // Why a tab or an item is left out, in words.
  static std::string why_not_web(std::string_view url);
  static std::string why_not_exported(const ArcItem& item);
  class Place;

  const Records<ArcItem>& items_;
  // Open addressing under a keyed hash: each slot holds an item's index + 1, or 0 when empty. At most half
  // the slots are taken, so a lookup probes few slots for any document.
  std::vector<std::uint32_t> slots_;
  std::vector<bool> seen_;  // by item index
  std::uint32_t skipped_ = 0;
  std::vector<Strings> pending_;  // skip_all's lists still to go through, kept for its capacity
  std::vector<LeftOut>* left_out_;
  std::vector<std::string> places_;  // kept only for a preview
};

}  // namespace tavolin::import::arc
