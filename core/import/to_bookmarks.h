#pragma once
// The export as a bookmarks file that every browser imports (the Netscape bookmark file format), for users
// who move to a browser other than Tavolin. Nothing is dropped or merged: every tab and folder appears once,
// in order, and sibling folders that would share a name (which Chromium's importer merges) are numbered
// apart.
//
// Layout: "Favourites" and then one folder per space ("🏡 Personal"); with more than one profile, those sit in
// one folder per profile ("Default profile", "Profile N"), in profile order. One element per line, indented
// by depth, because Chromium's importer reads the file line by line; it also ends lines at U+2028 and U+2029,
// so texts carry those, like control characters, as spaces. Only this file changes texts: the export keeps
// them exactly.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/boundary/records.h"
#include "core/import/sidebar_file.h"

namespace tavolin::import::bookmarks {

// `unpinned`, when given, holds each space's unpinned section, in the file's order of spaces: a space whose
// section holds anything gets it as a last sub-folder, "Unpinned tabs".
std::string to_bookmarks(const file::SidebarFile& file,
                         const std::vector<std::vector<file::Item>>* unpinned = nullptr);

// The name the bookmarks file gives each folder, by the export's list of items the folder holds: a space's
// pinned section, a group of favourites, a space's unpinned section or a folder's items. Profile folders,
// which hold no list of their own, are not among them.
using FolderNames = std::unordered_map<const std::vector<file::Item>*, std::string>;

// The bookmarks file's tree as preview lines: every folder and tab it holds, in its order, named exactly as
// the file names them (numbered, "Space N", emoji, the cleaned texts before HTML escaping; a tab with no
// title shows its address as the file does). Depth 0 is the file's top level. `names`, when given, is
// filled with each folder's name, from the same walk.
std::vector<boundary::PreviewLine> bookmarks_lines(const file::SidebarFile& file,
                                                   const std::vector<std::vector<file::Item>>* unpinned,
                                                   FolderNames* names = nullptr);

}  // namespace tavolin::import::bookmarks
