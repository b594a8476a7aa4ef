#pragma once
// The parts of Arc's StorableSidebar.json that the import reads, as records, and the two views of the
// document: the head (only the version) and the root (only the sidebar). Everything else in Arc's document is
// skipped with its syntax checked.
//
// Records refer to the document's bytes and to the arena of the read that made them, without copying; they
// live no longer than both. A member holding null counts as absent; a record member written twice is a
// failure.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/failure.h"
#include "core/json/value.h"
#include "core/support/result.h"

namespace tavolin_import::arc {

using Strings = std::span<const std::string_view>;

struct ArcTab {
  std::optional<std::string_view> saved_url;
  std::optional<std::string_view> saved_title;
};

struct ItemData {
  std::optional<ArcTab> tab;
  bool list = false;        // present and not null, whatever it holds
  bool split_view = false;  // likewise
};

struct ArcItem {
  std::string_view id;
  std::optional<std::string_view> title;
  std::optional<Strings> children_ids;
  std::optional<ItemData> data;
};

struct CustomInfo {
  std::optional<json::Value> icon_type;
};

struct ArcSpace {
  std::optional<std::string_view> title;
  std::optional<Strings> container_ids;
  std::optional<CustomInfo> custom_info;
  std::optional<json::Value> profile;
};

// An element of `spaces` or `items`: a bare id or a record written in place.
struct Id {
  std::string_view id;
};
// The record lives out of line, so that the bare ids beside it in a list take only a pointer's room.
template <class T>
struct Object {
  std::unique_ptr<T> record;
};
template <class T>
using IdOr = std::variant<Id, Object<T>>;

struct Container {
  std::optional<std::vector<IdOr<ArcSpace>>> spaces;
  std::optional<std::vector<IdOr<ArcItem>>> items;
  std::optional<json::Value> top_apps_container_ids;
};

struct Sidebar {
  std::optional<std::vector<Container>> containers;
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

// Each reads the whole document; strings that had to be unescaped are placed in `arena`. The head read reports
// a syntax fault anywhere in the document ahead of any shape fault; the root read reports the first fault it
// meets in document order.
tavolin::Result<Head, json::Failure> read_head(std::string_view bytes, std::pmr::memory_resource& arena);
tavolin::Result<Root, json::Failure> read_root(std::string_view bytes, std::pmr::memory_resource& arena);
// Both views in one pass. Succeeds exactly when read_head and read_root both would, with the same records;
// when it fails, which failure the two separate reads report first is for them to say.
tavolin::Result<Document, json::Failure> read_document(std::string_view bytes,
                                                       std::pmr::memory_resource& arena);

}  // namespace tavolin_import::arc
