#pragma once
// A preview's entries left out as a tree of the places they stood in: each place once, with its own entries
// (in the order the walk met them) and then the places inside it. This is how both front ends list them, so
// that a place is named once however many entries it holds, however the walk went in and out of it.

#include <cstdint>
#include <vector>

#include "core/client/operations.h"

namespace tavolin::client {

class LeftOutTree {
 public:
  explicit LeftOutTree(const ArcSidebarPreview& preview);

  // The entries left out in the place and everywhere inside it.
  std::uint32_t within(std::uint32_t place) const { return within_[place]; }

  // Calls `heading(place, depth)` for each place that holds an entry (itself or inside it) and
  // `entry(index, depth)` for each of its own entries, depth first; depth 0 is a section.
  template <class Heading, class Entry>
  void visit(Heading&& heading, Entry&& entry) const {
    struct Step {
      std::uint32_t place;
      std::uint32_t depth;
    };
    std::vector<Step> stack;
    for (std::uint32_t i = children_of(none); i-- > children_at_[none];) stack.push_back({children_[i], 0});
    while (!stack.empty()) {
      const Step step = stack.back();
      stack.pop_back();
      if (within_[step.place] == 0) continue;
      heading(step.place, step.depth);
      for (std::uint32_t i = entries_at_[step.place]; i < entries_at_[step.place + 1]; ++i)
        entry(entries_[i], step.depth + 1);
      const std::uint32_t slot = step.place + 1;
      for (std::uint32_t i = children_of(slot); i-- > children_at_[slot];)
        stack.push_back({children_[i], step.depth + 1});
    }
  }

 private:
  static constexpr std::uint32_t none = 0;  // the slot of the places that stand in none: the sections

  std::uint32_t children_of(std::uint32_t slot) const { return children_at_[slot + 1]; }

  // Entries by place, and places by the slot of their parent (its index + 1; 0 for none), each grouped in
  // one list with where each group starts: linear, whatever the preview holds.
  std::vector<std::uint32_t> entries_at_;
  std::vector<std::uint32_t> entries_;
  std::vector<std::uint32_t> children_at_;
  std::vector<std::uint32_t> children_;
  std::vector<std::uint32_t> within_;
};

}  // namespace tavolin::client
