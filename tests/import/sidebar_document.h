#pragma once
// Small Arc documents for conversion tests: a version-1 sidebar with one container, put together from short
// pieces of JSON so that each table row shows only what it is about. Ids, titles and addresses are written
// into the JSON as they are, so they must not need escaping.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavolin::import::test_support {

// The pieces joined with commas, empty ones left out: the inside of a JSON array.
inline std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) continue;
    if (!out.empty()) out += ',';
    out += piece;
  }
  return out;
}

inline std::string quoted(std::string_view text) {
  return '"' + std::string(text) + '"';
}

// A JSON array of ids.
inline std::string ids(std::initializer_list<std::string_view> list) {
  std::string out = "[";
  for (const std::string_view id : list) {
    if (out.size() > 1) out += ',';
    out += quoted(id);
  }
  return out + "]";
}

// A version-1 document whose sidebar has exactly these containers (a JSON array, written as is).
inline std::string document_with_containers(std::string_view containers) {
  return R"({"version":1,"sidebar":{"containers":)" + std::string(containers) + "}}";
}

// A version-1 document with one container holding these spaces and items (the inside of each array) and,
// unless `favorites` is empty, this topAppsContainerIDs value.
inline std::string sidebar(std::string_view spaces, std::string_view items, std::string_view favorites = {}) {
  std::string container =
      R"({"spaces":[)" + std::string(spaces) + R"(],"items":[)" + std::string(items) + "]";
  if (!favorites.empty()) container += R"(,"topAppsContainerIDs":)" + std::string(favorites);
  return document_with_containers("[" + container + "}]");
}

// A space whose pinned section is the container item with this id.
inline std::string pinning(std::string_view container_id) {
  return R"({"containerIDs":["pinned",)" + quoted(container_id) + "]}";
}

// A section's container item: only its children matter.
inline std::string container(std::string_view id, std::initializer_list<std::string_view> children) {
  return R"({"id":)" + quoted(id) + R"(,"childrenIds":)" + ids(children) + "}";
}

inline std::string tab(std::string_view id, std::string_view url) {
  return R"({"id":)" + quoted(id) + R"(,"data":{"tab":{"savedURL":)" + quoted(url) + "}}}";
}

// An untitled folder.
inline std::string folder(std::string_view id, std::initializer_list<std::string_view> children) {
  return R"({"id":)" + quoted(id) + R"(,"childrenIds":)" + ids(children) + R"(,"data":{"list":{}}})";
}

inline std::string split_view(std::string_view id, std::initializer_list<std::string_view> children) {
  return R"({"id":)" + quoted(id) + R"(,"childrenIds":)" + ids(children) + R"(,"data":{"splitView":{}}})";
}

// The commonest shape: one space pinning the container "p", which lists `children`; `items` are the rest.
inline std::string one_space(std::initializer_list<std::string_view> children, std::string_view items) {
  return sidebar(pinning("p"), join({container("p", children), items}));
}

}  // namespace tavolin::import::test_support
