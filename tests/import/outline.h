#pragma once
// A one-line outline of a conversion's result, so that a whole result fits in a table row, and its counts as
// one comparable value. The outline reads like
//   space 0 name "Work" emoji "🏡" [tab "Title" https://a.example/, folder "F" [], folder []]; favourites 1
//   [...]
// with texts quoted as they are; an absent name, emoji or folder title is left out, an empty one shows as "".

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/import/parse.h"
#include "core/import/sidebar_file.h"

namespace tavolin::import::test_support {

inline void append_outline(std::string& out, const std::vector<file::Item>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    if (const auto* tab = std::get_if<file::Tab>(&items[i].kind)) {
      out += "tab \"" + tab->title + "\" " + tab->url;
    } else {
      const auto& folder = std::get<file::Folder>(items[i].kind);
      out += "folder ";
      if (folder.title) out += '"' + *folder.title + "\" ";
      append_outline(out, folder.items);
    }
  }
  out += ']';
}

inline std::string outline(const file::SidebarFile& file) {
  std::string out;
  const auto separate = [&out] {
    if (!out.empty()) out += "; ";
  };
  for (const file::Space& space : file.spaces) {
    separate();
    out += "space " + std::to_string(space.profile);
    if (space.name) out += " name \"" + *space.name + '"';
    if (space.emoji) out += " emoji \"" + *space.emoji + '"';
    out += ' ';
    append_outline(out, space.pinned);
  }
  for (const file::FavoriteGroup& group : file.favorites) {
    separate();
    out += "favourites " + std::to_string(group.profile) + ' ';
    append_outline(out, group.items);
  }
  return out;
}

struct Counts {
  std::uint32_t spaces = 0;
  std::uint32_t pinned_tabs = 0;
  std::uint32_t folders = 0;
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;

  friend bool operator==(const Counts&, const Counts&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{spaces " << c.spaces << ", pinned_tabs " << c.pinned_tabs << ", folders " << c.folders
              << ", favorites " << c.favorites << ", skipped " << c.skipped << "}";
  }
};

inline Counts counts_of(const arc::Parsed& parsed) {
  return {parsed.spaces, parsed.pinned_tabs, parsed.folders, parsed.favorites, parsed.skipped};
}

}  // namespace tavolin::import::test_support
