#pragma once
// The smallest sidebar that converts into something: one space whose pinned section holds one tab.

#include <string_view>

namespace tavolin_test {

inline constexpr std::string_view one_tab_sidebar = R"({"version": 1, "sidebar": {"containers": [{
  "spaces": [{"containerIDs": ["pinned", "p"]}],
  "items": [{"id": "p", "childrenIds": ["t"]},
            {"id": "t", "data": {"tab": {"savedURL": "https://example.com/", "savedTitle": "Example"}}}]}]}})";
inline constexpr std::string_view one_tab_outcome =
    "exported: spaces 1, pinnedTabs 1, folders 0, favorites 0, skipped 0";

}  // namespace tavolin_test
