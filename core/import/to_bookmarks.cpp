#include "core/import/to_bookmarks.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavolin::import::bookmarks {

namespace {

using boundary::PreviewLine;
using file::FavoriteGroup;
using file::Folder;
using file::Item;
using file::SidebarFile;
using file::Space;
using file::Tab;
namespace line = boundary::preview_item;

constexpr std::string_view header =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<!-- This is an automatically generated file.\n"
    "     It will be read and overwritten.\n"
    "     DO NOT EDIT! -->\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Bookmarks</TITLE>\n"
    "<H1>Bookmarks</H1>\n";

// The names given to the folders of one folder so far. Chromium's importer merges sibling folders of the same
// name, so a repeated name takes the next free " (N)".
class SiblingNames {
 public:
  std::string unique(std::string name) {
    if (taken_.insert(name).second) return name;
    unsigned& next = next_suffix_.try_emplace(name, 2).first->second;
    std::string numbered;
    do {
      numbered = name + " (" + std::to_string(next++) + ")";
    } while (!taken_.insert(numbered).second);
    return numbered;
  }

 private:
  // Ordered containers: their worst case stays logarithmic whatever names a file holds.
  std::set<std::string, std::less<>> taken_;
  std::map<std::string, unsigned, std::less<>> next_suffix_;
};

// Everything a reader of the file could take as a line end, as a space, so every element stays on its line:
// the C0 and C1 controls (line feed, tab and NEL among them; C1 is C2 80 to C2 9F in UTF-8) and the line and
// paragraph separators U+2028 and U+2029 (E2 80 A8, E2 80 A9), which Chromium's importer splits lines at, so
// that a folder named with one would arrive as several. Sibling names are numbered after this, so names it
// makes equal are still kept apart.
std::string plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::string_view rest = text.substr(i);
    if (byte < 0x20 || byte == 0x7f) {
      out += ' ';
    } else if (byte == 0xc2 && rest.size() > 1 && static_cast<unsigned char>(rest[1]) < 0xa0) {
      out += ' ';
      ++i;
    } else if (rest.starts_with("\xe2\x80\xa8") || rest.starts_with("\xe2\x80\xa9")) {
      out += ' ';
      i += 2;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

// Any receiver of the file's tree, told of it in the file's order: a folder as it opens (with the export's
// list of items it holds, or null for a profile's folder) and as it closes, and each tab, at its depth below
// the file's top level (0), with its texts as the file names them (numbered apart, cleaned by plain(), not
// yet escaped), theirs to keep.
template <class S>
concept Sink = requires(S& sink, std::uint32_t depth, std::string text, const std::vector<Item>* holds) {
  sink.open_folder(depth, std::move(text), holds);
  sink.tab(depth, std::move(text), std::move(text));
  sink.close_folder(depth);
};

// The one walk over the file that both the bookmarks file and its preview follow, so they cannot disagree
// on a name or an order.
template <Sink S>
class Walk {
 public:
  Walk(const SidebarFile& file, const std::vector<std::vector<Item>>* unpinned, S& sink)
      : file_(file), unpinned_(unpinned), sink_(sink) {}

  void run() {
    // Each profile's favourites and spaces, in file order, so the file is walked once whatever the profiles.
    std::map<std::uint32_t, Profile> profiles;
    for (const FavoriteGroup& g : file_.favorites) profiles[g.profile].groups.push_back(&g);
    for (std::size_t i = 0; i < file_.spaces.size(); ++i) {
      profiles[file_.spaces[i].profile].spaces.push_back(i);
    }
    if (profiles.size() == 1) {
      profile_content(0, profiles.begin()->second);
      return;
    }
    for (const auto& [number, profile] : profiles) {
      // Profile names differ by their numbers, so they need no numbering apart.
      sink_.open_folder(0, number == 0 ? "Default profile" : "Profile " + std::to_string(number), nullptr);
      profile_content(1, profile);
      sink_.close_folder(0);
    }
  }

 private:
  struct Profile {
    std::vector<const FavoriteGroup*> groups;
    std::vector<std::size_t> spaces;  // positions in the file's list
  };

  void profile_content(std::uint32_t depth, const Profile& profile) {
    SiblingNames names;
    for (const FavoriteGroup* group : profile.groups) {
      sink_.open_folder(depth, names.unique("Favourites"), &group->items);
      items(depth + 1, group->items);
      sink_.close_folder(depth);
    }
    for (const std::size_t i : profile.spaces) {
      const Space& space = file_.spaces[i];
      sink_.open_folder(depth, names.unique(space_name(space, i + 1)), &space.pinned);
      SiblingNames in_space;
      items(depth + 1, space.pinned, in_space);
      if (unpinned_ != nullptr && i < unpinned_->size() && !(*unpinned_)[i].empty()) {
        sink_.open_folder(depth + 1, in_space.unique("Unpinned tabs"), &(*unpinned_)[i]);
        items(depth + 2, (*unpinned_)[i]);
        sink_.close_folder(depth + 1);
      }
      sink_.close_folder(depth);
    }
  }

  static std::string space_name(const Space& space, std::size_t position) {
    const std::string name = space.name ? plain(*space.name) : "";
    const std::string emoji = space.emoji ? plain(*space.emoji) : "";
    if (!emoji.empty() && !name.empty()) return emoji + " " + name;
    if (!emoji.empty()) return emoji;
    if (!name.empty()) return name;
    return "Space " + std::to_string(position);
  }

  void items(std::uint32_t depth, const std::vector<Item>& list) {
    SiblingNames names;
    items(depth, list, names);
  }

  void items(std::uint32_t depth, const std::vector<Item>& list, SiblingNames& names) {
    for (const Item& item : list) {
      if (const auto* tab = std::get_if<Tab>(&item.kind)) {
        // A tab with no title shows its address, as browsers show such a bookmark.
        std::string url = plain(tab->url);
        std::string title = tab->title.empty() ? url : plain(tab->title);
        sink_.tab(depth, std::move(title), std::move(url));
        continue;
      }
      const auto& folder = std::get<Folder>(item.kind);
      const std::string title = folder.title ? plain(*folder.title) : "";
      sink_.open_folder(depth, names.unique(title.empty() ? "Untitled folder" : title), &folder.items);
      items(depth + 1, folder.items);
      sink_.close_folder(depth);
    }
  }

  const SidebarFile& file_;
  const std::vector<std::vector<Item>>* unpinned_;
  S& sink_;
};

// The bookmarks file's bytes. The file's top level sits inside the root list, one indentation in.
class Html {
 public:
  Html() {
    out_ += header;
    out_ += "<DL><p>\n";
  }

  void open_folder(std::uint32_t depth, const std::string& name, const std::vector<Item>* /*holds*/) {
    indent(depth);
    out_ += "<DT><H3>";
    escaped(name);
    out_ += "</H3>\n";
    indent(depth);
    out_ += "<DL><p>\n";
  }

  void tab(std::uint32_t depth, const std::string& title, const std::string& url) {
    indent(depth);
    out_ += "<DT><A HREF=\"";
    escaped(url);
    out_ += "\">";
    escaped(title);
    out_ += "</A>\n";
  }

  void close_folder(std::uint32_t depth) {
    indent(depth);
    out_ += "</DL><p>\n";
  }

  std::string take() && {
    out_ += "</DL><p>\n";
    return std::move(out_);
  }

 private:
  void indent(std::uint32_t depth) { out_.append((static_cast<std::size_t>(depth) + 1) * 4, ' '); }

  // The five characters that could end a text or an attribute early, as character references.
  void escaped(std::string_view text) {
    for (const char c : text) {
      switch (c) {
        case '&':
          out_ += "&amp;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        case '>':
          out_ += "&gt;";
          break;
        case '"':
          out_ += "&quot;";
          break;
        case '\'':
          out_ += "&#39;";
          break;
        default:
          out_ += c;
      }
    }
  }

  std::string out_;
};

// The same tree as preview lines, and, when asked, each folder's name by the list of the export's items it
// holds. Each line is made in place: moving a whole line in makes GCC 12 (at -O2 with ThreadSanitizer) warn
// of a string read uninitialized in a case that holds none.
class Lines {
 public:
  explicit Lines(FolderNames* names) : names_(names) {}

  void open_folder(std::uint32_t depth, std::string name, const std::vector<Item>* holds) {
    if (names_ != nullptr && holds != nullptr) names_->emplace(holds, name);
    PreviewLine& line = lines_.emplace_back();
    line.depth = depth;
    line.item.emplace<line::Folder>(line::Folder{.title = std::move(name)});
  }

  void tab(std::uint32_t depth, std::string title, std::string url) {
    PreviewLine& line = lines_.emplace_back();
    line.depth = depth;
    line.item.emplace<line::Tab>(line::Tab{.title = std::move(title), .url = std::move(url)});
  }

  void close_folder(std::uint32_t /*depth*/) {}

  std::vector<PreviewLine> take() && { return std::move(lines_); }

 private:
  FolderNames* names_;
  std::vector<PreviewLine> lines_;
};

}  // namespace

std::string to_bookmarks(const file::SidebarFile& file,
                         const std::vector<std::vector<file::Item>>* unpinned) {
  Html html;
  Walk(file, unpinned, html).run();
  return std::move(html).take();
}

std::vector<boundary::PreviewLine> bookmarks_lines(const file::SidebarFile& file,
                                                   const std::vector<std::vector<file::Item>>* unpinned,
                                                   FolderNames* names) {
  Lines lines(names);
  Walk(file, unpinned, lines).run();
  return std::move(lines).take();
}

}  // namespace tavolin::import::bookmarks
