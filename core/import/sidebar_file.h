#pragma once
// The export file's model: what the Tavolin browser imports on its first run. It owns all of its text, so it
// outlives the Arc document it was converted from.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavolin::import::file {

struct Item;

struct Tab {
  std::string title;  // always written, possibly empty
  std::string url;

  friend bool operator==(const Tab&, const Tab&) = default;
};

struct Folder {
  std::optional<std::string> title;
  std::vector<Item> items;

  friend bool operator==(const Folder&, const Folder&) = default;
};

struct Item {
  std::variant<Tab, Folder> kind;

  friend bool operator==(const Item&, const Item&) = default;
};

struct Space {
  std::optional<std::string> name;
  std::optional<std::string> emoji;
  std::uint32_t profile = 0;
  std::vector<Item> pinned;

  friend bool operator==(const Space&, const Space&) = default;
};

struct FavoriteGroup {
  std::uint32_t profile = 0;
  std::vector<Item> items;

  friend bool operator==(const FavoriteGroup&, const FavoriteGroup&) = default;
};

struct SidebarFile {
  static constexpr std::string_view format_tag = "tavolin-sidebar";
  static constexpr std::uint32_t format_version = 1;

  // Takes the lists as given, unchecked and in their order.
  SidebarFile(std::string from, std::vector<Space> space_list, std::vector<FavoriteGroup> groups)
      : source(std::move(from)), spaces(std::move(space_list)), favorites(std::move(groups)) {}

  std::string format{format_tag};
  std::uint32_t version = format_version;
  std::string source;
  std::vector<Space> spaces;
  std::vector<FavoriteGroup> favorites;

  friend bool operator==(const SidebarFile&, const SidebarFile&) = default;
};

}  // namespace tavolin::import::file
