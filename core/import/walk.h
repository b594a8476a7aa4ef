#pragma once
// The walk over Arc's item tree: from a section's container item down through folders and split views,
// turning what it reaches into export items. Every id expands at most once (`seen`), so the walk is linear in
// the references it follows, whatever cycles or sharing the document holds. Whatever it reaches and cannot
// use is left out and counted in `skipped`; the walk never fails.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/import/arc_document.h"
#include "core/import/sidebar_file.h"
#include "core/support/saturating.h"

namespace tavolin_import::arc {

class Walk {
 public:
  // Folders and split views are opened down to this depth; deeper ones are skipped.
  static constexpr std::uint32_t max_open_depth = 31;

  // Indexes the items by id; of two items with the same id, the first is kept. The items must outlive the
  // walk.
  explicit Walk(std::span<const ArcItem* const> items);

  // The converted content of the section whose container item has this id.
  std::vector<file::Item> section(std::string_view container_id);

  std::uint32_t skipped() const { return skipped_; }

 private:
  // Converts the parent's children, appending them to `out`.
  void children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out);
  // Counts the ids and everything under them as skipped.
  void skip_all(const std::optional<Strings>& ids);
  // Marks the id as reached; false when it was reached before.
  bool reach(std::string_view id) { return seen_.insert(id).second; }
  void count_skipped() { tavolin::saturating_add(skipped_, std::uint32_t{1}); }

  std::unordered_map<std::string_view, const ArcItem*> items_;
  std::unordered_set<std::string_view> seen_;
  std::uint32_t skipped_ = 0;
  std::vector<std::string_view> pending_;  // skip_all's stack, kept for its capacity
};

}  // namespace tavolin_import::arc
