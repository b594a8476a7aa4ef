/*
 * Input bytes are parsed into a simdjson tree, checked and copied into small records, walked into
 * nodes, and written out as export text with its tallies; the outcome is then compared with what
 * the import returned. The records and nodes' sources are views into the parser's tree, so that
 * parser must not parse again until the verdict is built; the verdict itself owns its strings. The
 * order of checks decides which refusal is predicted: nesting depth, version, record shapes,
 * container choice, then favourites. One walk and one profile table serve spaces and favourites
 * alike, spaces first, because both carry state from one section to the next.
 */
#pragma once
// A second, deliberately plain import written over simdjson's DOM: the records' acceptance rules, the version
// gate, the container choice, the favourites roots, the profile numbering, the walk and its skipped count,
// and the export bytes, each done the obvious way with no care for speed. parse() must reach the same
// verdict, and on success the same bytes and the same five counts. Plain C++, no libFuzzer.
//
// It predicts only what it can tell from a tree simdjson accepted: where simdjson refuses a text (even with
// integers beyond 64 bits written as fractions), the verdict is left open. Failure positions are not
// predicted, only the failure's kind.

#include "fuzz/differential.h"
#include "fuzz/export_check.h"

#include "core/import/parse.h"
#include "core/import/to_json.h"

#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolin_fuzz {

// The default kind is `open`, so a value-initialised verdict predicts nothing. The bytes and the
// counts have meaning only for `converted`; they are filled in after the last point at which an
// import can be refused.
struct ReferenceVerdict {
  enum class Kind { open, not_json, shape, refused, converted };
  Kind kind = Kind::open;
  std::string text;   // the refusal text, for `refused`
  std::string bytes;  // the export, for `converted`
  std::uint64_t spaces = 0;
  std::uint64_t pinned_tabs = 0;
  std::uint64_t folders = 0;
  std::uint64_t favorites = 0;
  std::uint64_t skipped = 0;
};

namespace reference {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The members of an object with the last of each repeated key kept, in key order.
inline std::map<std::string_view, element> last_wins(element value) {
  // The value must already be known to be an object, since its type isn't checked here. For
  // {"a":1,"a":2} the map holds "a" as 2; the keys are views into the parser's tree.
  std::map<std::string_view, element> members;
  const simdjson::dom::object object = value.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair field : object) members.insert_or_assign(field.key, field.value);
  return members;
}

// The three kinds of number: a non-negative integer, a negative integer, a fraction.
inline int number_kind(element value) {
  switch (value.type()) {
    case element_type::UINT64:
      return 0;
    case element_type::INT64:
      // simdjson tags an integer INT64 when it fits and UINT64 only above that range, so 5 arrives
      // here and has to be sorted by its sign.
      return value.get_int64().value_unsafe() >= 0 ? 0 : 1;
    default:
      return 2;
  }
}

// JSON equality: numbers of the same kind and value (1 differs from 1.0), objects as sets of members.
inline bool equal(element a, element b) {
  // Numbers are settled before the types are compared, by kind and not by simdjson's tag, so that
  // 0 to 2^63-1 and the larger integers count as one kind.
  const bool a_number = a.is_number();
  const bool b_number = b.is_number();
  if (a_number || b_number) {
    if (!a_number || !b_number || number_kind(a) != number_kind(b)) return false;
    switch (number_kind(a)) {
      case 0:
        // get_uint64 also reads a non-negative INT64, so one call covers both tags that make up
        // kind 0.
        return a.get_uint64().value_unsafe() == b.get_uint64().value_unsafe();
      case 1:
        return a.get_int64().value_unsafe() == b.get_int64().value_unsafe();
      default:
        return a.get_double().value_unsafe() == b.get_double().value_unsafe();
    }
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case element_type::NULL_VALUE:
      return true;
    case element_type::BOOL:
      return a.get_bool().value_unsafe() == b.get_bool().value_unsafe();
    case element_type::STRING:
      return a.get_string().value_unsafe() == b.get_string().value_unsafe();
    case element_type::ARRAY: {
      const simdjson::dom::array x = a.get_array().value_unsafe();
      const simdjson::dom::array y = b.get_array().value_unsafe();
      // The loop below tests only the end of x, so the lengths have to match before it starts.
      if (x.size() != y.size()) return false;
      auto j = y.begin();
      for (element e : x) {
        if (!equal(e, *j)) return false;
        ++j;
      }
      return true;
    }
    default: {
      // Both maps are sorted by key, so walking them side by side ignores the written order:
      // {"a":1,"b":2} equals {"b":2,"a":1}. Repeats are resolved first, so {"a":1,"a":2} equals
      // {"a":2}.
      const auto x = last_wins(a);
      const auto y = last_wins(b);
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !equal(i->second, j->second)) return false;
      }
      return true;
    }
  }
}

// A record's listed members: each at most once; null counts as absent.
class Record {
 public:
  // False when the value is not an object or a listed member occurs twice.
  bool read(element value, std::initializer_list<std::string_view> listed) {
    // Use a fresh Record for each value: the sets aren't cleared, so a second read would take the
    // first one's members for repeats.
    if (!value.is_object()) return false;
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair field : object) {
      // Unlisted members are passed over before the repeat check, so they may occur any number of
      // times and hold anything.
      if (std::find(listed.begin(), listed.end(), field.key) == listed.end()) continue;
      // A null is noted as seen before it is dropped, so {"id":null,"id":"x"} fails as a repeat
      // even though only one value would be kept.
      if (!seen_.insert(field.key).second) return false;
      if (!field.value.is_null()) present_.emplace(field.key, field.value);
    }
    return true;
  }
  // Absent, null and unlisted members all give nothing, so a caller can't tell them apart.
  std::optional<element> operator[](std::string_view name) const {
    const auto it = present_.find(name);
    if (it == present_.end()) return std::nullopt;
    return it->second;
  }

 private:
  // Holds the listed names met so far, nulls included; `present_` holds only those with a value.
  std::set<std::string_view> seen_;
  std::map<std::string_view, element> present_;
};

// An unset url and an empty one are kept apart here, but an unset one can't be a web address, so
// the walk skips that tab.
struct Tab {
  std::optional<std::string_view> url;
  std::optional<std::string_view> title;
};

// The strings are views into the parser's tree. The flags record only that a member is present and
// not null, so "list": false still makes `list` true.
struct Item {
  std::string_view id;
  std::optional<std::string_view> title;
  std::optional<std::vector<std::string_view>> children;
  bool has_data = false;
  std::optional<Tab> tab;
  bool list = false;
  bool split_view = false;
};

struct Space {
  std::optional<std::string_view> title;
  std::optional<std::vector<std::string_view>> container_ids;
  std::optional<element> new_container_ids;  // the last one written, whatever it holds
  std::optional<element> icon;
  std::optional<element> profile;
};

// The two flags are separate from the vectors because a container with empty "spaces" and "items"
// lists still qualifies as the chosen one.
struct Container {
  bool has_spaces = false;
  bool has_items = false;
  std::vector<Space> spaces;
  std::vector<Item> items;
  // Kept unread: a bad value here is a refusal with its own text, not a shape failure, and it
  // matters only in the container that is chosen.
  std::optional<element> top_apps;
};

// Each returns false when the value doesn't fit the record (a shape failure).
inline bool optional_string(const Record& r, std::string_view name, std::optional<std::string_view>& out) {
  // An absent member is a success that leaves `out` as it was; only a value of another type fails.
  const auto value = r[name];
  if (!value) return true;
  if (!value->is_string()) return false;
  out = value->get_string().value_unsafe();
  return true;
}

inline bool optional_strings(const Record& r, std::string_view name,
                             std::optional<std::vector<std::string_view>>& out) {
  const auto value = r[name];
  if (!value) return true;
  if (!value->is_array()) return false;
  // Set before the loop so that an empty list stays distinct from an absent one.
  out.emplace();
  const simdjson::dom::array list = value->get_array().value_unsafe();
  for (element e : list) {
    if (!e.is_string()) return false;
    out->push_back(e.get_string().value_unsafe());
  }
  return true;
}

inline bool read_item(element value, Item& out) {
  Record r;
  if (!r.read(value, {"id", "title", "childrenIds", "data"})) return false;
  std::optional<std::string_view> id;
  // The id is the one required member. A null id counts as absent, so it fails the record too.
  if (!optional_string(r, "id", id) || !id) return false;
  out.id = *id;
  if (!optional_string(r, "title", out.title) || !optional_strings(r, "childrenIds", out.children))
    return false;
  if (const auto data = r["data"]) {
    Record d;
    if (!d.read(*data, {"tab", "list", "splitView"})) return false;
    out.has_data = true;
    out.list = d["list"].has_value();
    out.split_view = d["splitView"].has_value();
    if (const auto tab = d["tab"]) {
      Record t;
      if (!t.read(*tab, {"savedURL", "savedTitle"})) return false;
      // Created before its strings are read, so "tab": {} still makes the item a tab, one with
      // neither address nor title.
      Tab& made = out.tab.emplace();
      if (!optional_string(t, "savedURL", made.url) || !optional_string(t, "savedTitle", made.title))
        return false;
    }
  }
  return true;
}

inline bool read_space(element value, Space& out) {
  Record r;
  if (!r.read(value, {"title", "containerIDs", "customInfo", "profile"})) return false;
  if (!optional_string(r, "title", out.title) || !optional_strings(r, "containerIDs", out.container_ids)) {
    return false;
  }
  if (const auto info = r["customInfo"]) {
    Record c;
    if (!c.read(*info, {"iconType"})) return false;
    out.icon = c["iconType"];
  }
  out.profile = r["profile"];
  // This member isn't in the record's list, so it may be repeated without failing the space. A
  // null is kept as a value here and replaces an earlier list; marked_pinned() then finds no array
  // in it. The value is known to be an object because the record read above succeeded.
  const simdjson::dom::object object = value.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair field : object) {
    if (field.key == "newContainerIDs") out.new_container_ids = field.value;
  }
  return true;
}

// The id after the first element of newContainerIDs that is an object with a member "pinned", when that
// exists and is a string.
inline std::optional<std::string_view> marked_pinned(element new_container_ids) {
  // [{"pinned":{}}, "A"] gives "A". The first marker decides: in [{"pinned":{}}, 5, {"pinned":{}},
  // "B"] the 5 ends the search with nothing, and "B" isn't reached.
  if (!new_container_ids.is_array()) return std::nullopt;
  const simdjson::dom::array list = new_container_ids.get_array().value_unsafe();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!(*it).is_object()) continue;
    bool marker = false;
    const simdjson::dom::object object = (*it).get_object().value_unsafe();
    for (simdjson::dom::key_value_pair field : object) marker = marker || field.key == "pinned";
    if (!marker) continue;
    // The step forward comes first, so a marker in the last place meets the end and is not read
    // past.
    if (++it == list.end() || !(*it).is_string()) return std::nullopt;
    return (*it).get_string().value_unsafe();
  }
  return std::nullopt;
}

inline bool read_container(element value, Container& out) {
  Record r;
  if (!r.read(value, {"spaces", "items", "topAppsContainerIDs"})) return false;
  if (const auto spaces = r["spaces"]) {
    if (!spaces->is_array()) return false;
    out.has_spaces = true;
    const simdjson::dom::array list = spaces->get_array().value_unsafe();
    for (element e : list) {
      if (e.is_string()) continue;  // an id: dropped
      // One malformed space or item fails the whole read, whichever container it is in, even if
      // another container would have been chosen.
      if (!read_space(e, out.spaces.emplace_back())) return false;
    }
  }
  if (const auto items = r["items"]) {
    if (!items->is_array()) return false;
    out.has_items = true;
    const simdjson::dom::array list = items->get_array().value_unsafe();
    for (element e : list) {
      if (e.is_string()) continue;
      if (!read_item(e, out.items.emplace_back())) return false;
    }
  }
  out.top_apps = r["topAppsContainerIDs"];
  return true;
}

// The containers, or false on a shape failure.
inline bool read_root(element root, std::vector<Container>& containers) {
  Record top;
  if (!top.read(root, {"sidebar"})) return false;
  const auto sidebar = top["sidebar"];
  // A missing or null "sidebar" or "containers" is not a shape failure. It leaves the list empty,
  // and import() then refuses with "no sidebar container".
  if (!sidebar) return true;
  Record s;
  if (!s.read(*sidebar, {"containers"})) return false;
  const auto list = s["containers"];
  if (!list) return true;
  if (!list->is_array()) return false;
  const simdjson::dom::array elements = list->get_array().value_unsafe();
  for (element e : elements) {
    if (!read_container(e, containers.emplace_back())) return false;
  }
  return true;
}

// A folder without a title has `title` unset, which leaves the member out of the export. `url` is
// filled only for tabs and `items` only for folders.
struct Node {
  bool folder = false;
  std::optional<std::string> title;  // a tab's title is always set
  std::string url;
  std::vector<Node> items;
};

class Walk {
 public:
  explicit Walk(const std::vector<Item>& items) {
    // try_emplace keeps the first of several items with the same id. The map points into the
    // vector, which must outlive the walk and stay unchanged.
    for (const Item& item : items) items_.try_emplace(item.id, &item);
  }

  std::uint64_t skipped = 0;

  std::vector<Node> section(std::string_view id) {
    std::vector<Node> out;
    const auto item = items_.find(id);
    // The insertion stands first so that the id is marked as seen even when no item has it. A
    // section's root must not have been met before in any section; a second use yields an empty
    // section and one more skipped. The root itself makes no node, and its data isn't looked at.
    if (!seen_.insert(id).second || item == items_.end()) {
      ++skipped;
      return out;
    }
    children(*item->second, 0, out);
    return out;
  }

 private:
  static bool is_web_address(std::optional<std::string_view> url) {
    return url && export_detail::is_web_address(*url);
  }

  void children(const Item& parent, std::size_t depth, std::vector<Node>& out) {
    if (!parent.children) return;
    for (const std::string_view id : *parent.children) {
      // Marking an id before following it places each item at most once and ends cycles: an item
      // that lists its own ancestor is counted as skipped there.
      if (!seen_.insert(id).second) {
        ++skipped;
        continue;
      }
      const auto found = items_.find(id);
      if (found == items_.end()) {
        ++skipped;
        continue;
      }
      const Item& item = *found->second;
      // The tab test precedes the list and split view tests, so an item with both a tab and a list
      // is judged as a tab alone, and one with a bad address takes its descendants down with it.
      if (!item.has_data || (item.tab && !is_web_address(item.tab->url))) {
        ++skipped;
        skip_all(item.children);
      } else if (item.tab) {
        Node tab;
        tab.url = std::string(*item.tab->url);
        // An empty title counts as none: the item's own title wins, then the saved one, then the
        // empty string.
        if (item.title && !item.title->empty()) {
          tab.title = std::string(*item.title);
        } else {
          tab.title = std::string(item.tab->title.value_or(""));
        }
        out.push_back(std::move(tab));
        // The tab is kept, but whatever it lists can't hang below it, so those ids count as
        // skipped.
        skip_all(item.children);
      } else if (item.list && depth <= 31) {
        // A section's direct children have depth 0, so folders at depths 0 to 31 are kept, 32
        // levels in all. One at depth 32 falls to the last branch and is skipped with its
        // contents.
        Node folder;
        folder.folder = true;
        if (item.title && !item.title->empty()) folder.title = std::string(*item.title);
        children(item, depth + 1, folder.items);
        out.push_back(std::move(folder));
      } else if (!item.list && item.split_view && depth <= 31) {
        // The children go straight into the parent's list, in the split view's place. It makes no
        // node and isn't counted as skipped, yet it uses up a level of depth.
        children(item, depth + 1, out);
      } else {
        // Reached by data that is neither tab, list nor split view, and by lists and split views
        // that lie too deep.
        ++skipped;
        skip_all(item.children);
      }
    }
  }

  void skip_all(const std::optional<std::vector<std::string_view>>& ids) {
    if (!ids) return;
    // An explicit stack is used because skipped items have no depth limit, unlike the recursion in
    // children().
    std::vector<std::string_view> pending(ids->begin(), ids->end());
    while (!pending.empty()) {
      const std::string_view id = pending.back();
      pending.pop_back();
      // Each mention counts, even of an id already seen, but an id is expanded only once, so
      // cycles end. With nothing seen, [A, B] where A lists B and C gives 4: B, A, C and B again.
      ++skipped;
      if (!seen_.insert(id).second) continue;
      const auto found = items_.find(id);
      if (found != items_.end() && found->second->children) {
        pending.insert(pending.end(), found->second->children->begin(), found->second->children->end());
      }
    }
  }

  std::map<std::string_view, const Item*> items_;
  // Shared by every section and by skip_all(), so what an earlier section placed or skipped is not
  // available to a later one.
  std::set<std::string_view> seen_;
};

class Profiles {
 public:
  // The default profile is 0 and others are numbered from 1 as they first appear: default, A, B, A
  // gives 0, 1, 2, 1. The null test is needed for favourites, whose profile elements come straight
  // from the list.
  std::uint64_t number(std::optional<element> profile) {
    if (!profile || profile->is_null()) return 0;
    if (profile->is_object()) {
      // With a repeated "default" the last one decides, so {"default":true,"default":false} is a
      // named profile.
      const auto members = last_wins(*profile);
      const auto flag = members.find("default");
      // Arc writes its default profile as {"default": {}}, older files as {"default": true}; the import takes
      // either for the default profile, and any other "default" (false included) for a named one.
      if (flag != members.end() &&
          ((flag->second.is_bool() && flag->second.get_bool().value_unsafe()) || flag->second.is_object())) {
        return 0;
      }
    }
    // A profile may be any JSON value, compared by equal(), so {"x":1} and {"x":1.0} get different
    // numbers.
    for (std::size_t i = 0; i < known_.size(); ++i) {
      if (equal(known_[i], *profile)) return i + 1;
    }
    known_.push_back(*profile);
    return known_.size();
  }

 private:
  std::vector<element> known_;
};

// Adds to the totals it is given without resetting them, so folders in spaces and in favourites
// build up in one count.
inline void tally(const std::vector<Node>& nodes, std::uint64_t& tabs, std::uint64_t& folders) {
  for (const Node& node : nodes) {
    if (node.folder) {
      ++folders;
      tally(node.items, tabs, folders);
    } else {
      ++tabs;
    }
  }
}

// The export file's layout, written out by hand.
class Writer {
 public:
  std::string out;

  // The caller keeps one counter for each open bracket; next() uses it to place commas and close()
  // to tell an empty pair.
  void open(char bracket, std::size_t& count) {
    out.push_back(bracket);
    count = 0;
  }
  void next(std::size_t& count, std::size_t level) {
    out.append(count++ == 0 ? "\n" : ",\n");
    export_detail::indent(out, level);
  }
  void close(char bracket, std::size_t count, std::size_t level) {
    // Without an element no line break is written, so an empty pair stays together as "[]" or
    // "{}".
    if (count > 0) {
      out.push_back('\n');
      export_detail::indent(out, level);
    }
    out.push_back(bracket);
  }
  void key(std::size_t& count, std::size_t level, std::string_view name) {
    next(count, level);
    export_detail::quoted(name, out);
    out.append(": ");
  }
  void text(std::size_t& count, std::size_t level, std::string_view name, std::string_view value) {
    key(count, level, name);
    export_detail::quoted(value, out);
  }
  void number(std::size_t& count, std::size_t level, std::string_view name, std::uint64_t value) {
    key(count, level, name);
    out.append(std::to_string(value));
  }

  // `level` is the indent of the line that holds the opening bracket. At level 3 each node's
  // braces stand at level 4 and its members at 5, and a folder's own list starts again from 5.
  void items(const std::vector<Node>& nodes, std::size_t level) {
    if (nodes.empty()) {
      out.append("[]");
      return;
    }
    std::size_t count = 0;
    open('[', count);
    for (const Node& node : nodes) {
      next(count, level + 1);
      std::size_t members = 0;
      open('{', members);
      if (node.folder) {
        text(members, level + 2, "type", "folder");
        if (node.title) text(members, level + 2, "title", *node.title);
        key(members, level + 2, "items");
        items(node.items, level + 2);
      } else {
        text(members, level + 2, "type", "tab");
        text(members, level + 2, "title", node.title.value_or(""));
        text(members, level + 2, "url", node.url);
      }
      close('}', members, level + 1);
    }
    close(']', count, level);
  }
};

inline std::optional<std::string> non_empty_text(const std::map<std::string_view, element>& members,
                                                 std::string_view name) {
  const auto it = members.find(name);
  // A value of the wrong type is treated as missing, not as a failure, so "emoji_v2": 5 lets
  // "emoji" be tried.
  if (it == members.end() || !it->second.is_string()) return std::nullopt;
  const std::string_view text = it->second.get_string().value_unsafe();
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

inline ReferenceVerdict import(element root) {
  ReferenceVerdict verdict;
  const auto refused = [&](std::string text) {
    verdict.kind = ReferenceVerdict::Kind::refused;
    verdict.text = std::move(text);
    return verdict;
  };
  const auto shape = [&] {
    verdict.kind = ReferenceVerdict::Kind::shape;
    return verdict;
  };
  // Depth comes before the version because the import judges syntax first: a document nested too
  // deep is "not JSON" whatever else it holds.
  if (nesting_depth(root) > json::Reader::max_depth) {
    verdict.kind = ReferenceVerdict::Kind::not_json;
    return verdict;
  }

  // The head: the version gate.
  Record head;
  // Only "version" is checked at this point. A repeated "version" is a shape failure, but a
  // document with version 2 and a malformed sidebar is refused as "version 2", since the sidebar
  // is read later.
  if (!head.read(root, {"version"})) return shape();
  const auto version = head["version"];
  if (!version) return refused("no version");
  if (version->is_number()) {
    // Refuses -1 and 1.0 alike, and also integers beyond 64 bits, which reach this point as
    // fractions.
    if (number_kind(*version) != 0) return refused("version isn't a whole number");
    const std::uint64_t number = version->get_uint64().value_unsafe();
    if (number != 1) return refused("version " + std::to_string(number));
  } else {
    return refused("version isn't a number");
  }

  // The root, then the conversion.
  std::vector<Container> containers;
  if (!read_root(root, containers)) return shape();
  // The first container with both lists is taken, even if they are empty; later ones are ignored.
  const auto chosen = std::find_if(containers.begin(), containers.end(),
                                   [](const Container& c) { return c.has_spaces && c.has_items; });
  if (chosen == containers.end()) return refused("no sidebar container");

  std::vector<std::pair<std::optional<element>, std::string_view>> roots;
  if (chosen->top_apps) {
    if (!chosen->top_apps->is_array()) return refused("favourites aren't a list");
    const simdjson::dom::array list = chosen->top_apps->get_array().value_unsafe();
    // The list is read as pairs of a profile and a root id, so an odd length leaves a profile
    // without its root. These checks end before the walk starts.
    if (list.size() % 2 != 0) return refused("favourites list has an odd count");
    std::vector<element> elements(list.begin(), list.end());
    for (std::size_t i = 0; i < elements.size(); i += 2) {
      if (!elements[i + 1].is_string()) return refused("a favourites root isn't an ID");
      roots.emplace_back(elements[i], elements[i + 1].get_string().value_unsafe());
    }
  }

  Profiles profiles;
  std::vector<std::uint64_t> space_profiles;
  // Spaces are numbered before favourites roots, whatever the file's order, so a profile that only
  // favourites use gets a number after those of the spaces. Swapping the loops would change the
  // exported numbers.
  for (const Space& space : chosen->spaces) space_profiles.push_back(profiles.number(space.profile));
  std::vector<std::uint64_t> root_profiles;
  for (const auto& root_pair : roots) root_profiles.push_back(profiles.number(root_pair.first));

  Walk walk(chosen->items);
  Writer w;
  std::size_t top = 0;
  w.open('{', top);
  w.text(top, 1, "format", "tavolin-sidebar");
  w.number(top, 1, "version", 1);
  w.text(top, 1, "source", "arc");
  w.key(top, 1, "spaces");
  std::size_t space_count = 0;
  w.open('[', space_count);
  for (std::size_t s = 0; s < chosen->spaces.size(); ++s) {
    const Space& space = chosen->spaces[s];
    std::optional<std::string_view> pinned_id;
    if (space.container_ids) {
      const auto& ids = *space.container_ids;
      // Labels are looked for only at even places, each with the id after it:
      // ["unpinned","U","pinned","P"] gives "P". A label in the last place of an odd list has no
      // partner and is passed over.
      for (std::size_t i = 0; i + 1 < ids.size(); i += 2) {
        if (ids[i] == "pinned") {
          pinned_id = ids[i + 1];
          break;
        }
      }
    }
    // The newer list is consulted only when the plain one names no pinned id. If neither does, the
    // space is still exported, with an empty list and nothing added to the skipped count.
    if (!pinned_id && space.new_container_ids) pinned_id = marked_pinned(*space.new_container_ids);
    std::vector<Node> pinned;
    if (pinned_id) pinned = walk.section(*pinned_id);
    std::optional<std::string> emoji;
    if (space.icon && space.icon->is_object()) {
      const auto members = last_wins(*space.icon);
      emoji = non_empty_text(members, "emoji_v2");
      if (!emoji) emoji = non_empty_text(members, "emoji");
    }
    w.next(space_count, 2);
    std::size_t members = 0;
    w.open('{', members);
    if (space.title && !space.title->empty()) w.text(members, 3, "name", *space.title);
    if (emoji) w.text(members, 3, "emoji", *emoji);
    w.number(members, 3, "profile", std::min<std::uint64_t>(space_profiles[s], UINT32_MAX));
    w.key(members, 3, "pinned");
    w.items(pinned, 3);
    w.close('}', members, 2);
    tally(pinned, verdict.pinned_tabs, verdict.folders);
    ++verdict.spaces;
  }
  w.close(']', space_count, 1);

  std::vector<std::pair<std::uint64_t, std::vector<Node>>> groups;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    // Roots are walked in list order, before grouping or sorting, because an item named under two
    // roots belongs to the first.
    std::vector<Node> nodes = walk.section(roots[i].second);
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const auto& g) { return g.first == root_profiles[i]; });
    if (group != groups.end()) {
      // Roots numbered 2, 0, 2 holding A, B and C become group 2 with A and C, and group 0 with B.
      std::move(nodes.begin(), nodes.end(), std::back_inserter(group->second));
    } else {
      groups.emplace_back(root_profiles[i], std::move(nodes));
    }
  }
  // Empty groups are dropped only after merging, so an empty root doesn't cost its profile the
  // items of another root.
  std::erase_if(groups, [](const auto& g) { return g.second.empty(); });
  // Each profile number has one group by now, so no ties arise and the order is fully determined.
  std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  w.key(top, 1, "favorites");
  std::size_t group_count = 0;
  w.open('[', group_count);
  for (const auto& [profile, nodes] : groups) {
    w.next(group_count, 2);
    std::size_t members = 0;
    w.open('{', members);
    w.number(members, 3, "profile", std::min<std::uint64_t>(profile, UINT32_MAX));
    w.key(members, 3, "items");
    w.items(nodes, 3);
    w.close('}', members, 2);
    tally(nodes, verdict.favorites, verdict.folders);
  }
  w.close(']', group_count, 1);
  w.close('}', top, 0);

  verdict.kind = ReferenceVerdict::Kind::converted;
  verdict.bytes = std::move(w.out);
  // Taken last, since walking spaces and favourites both add to it.
  verdict.skipped = walk.skipped;
  return verdict;
}

}  // namespace reference

// What parse() must make of these bytes, as far as simdjson's reading of them allows to tell.
inline ReferenceVerdict reference_import(std::string_view bytes, simdjson::dom::parser& parser) {
  // Integers beyond 64 bits are fractions to our reader; written as fractions, simdjson agrees.
  bool changed = false;
  const std::string rewritten = integers_as_fractions(bytes, changed);
  // Makes the copy with the spare bytes after its end that simdjson's parser reads into.
  const simdjson::padded_string padded(rewritten);
  simdjson::dom::element root;
  // The empty verdict has kind `open`, which import_disagreement() accepts with any result.
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return {};
  return reference::import(root);
}

// How parse()'s result differs from the reference verdict, or nothing when it doesn't.
inline std::optional<std::string> import_disagreement(
    const tavolin::Result<tavolin::import::arc::Parsed, tavolin::import::arc::ArcError>& result,
    const ReferenceVerdict& expected) {
  using Kind = ReferenceVerdict::Kind;
  const std::string got = result.ok() ? "a conversion" : "\"" + result.error().text + "\"";
  switch (expected.kind) {
    case Kind::open:
      return std::nullopt;
    case Kind::not_json:
      // Only the prefix is compared, as the rest of the text is the position.
      if (!result.ok() && result.error().text.starts_with("not JSON (")) return std::nullopt;
      return "expected \"not JSON\" (nested too deep), got " + got;
    case Kind::shape:
      if (!result.ok() && result.error().text.starts_with("unexpected shape (")) return std::nullopt;
      return "expected \"unexpected shape\", got " + got;
    case Kind::refused:
      // The whole text must match here, including the number in a "version N" refusal.
      if (!result.ok() && result.error().text == expected.text) return std::nullopt;
      return "expected \"" + expected.text + "\", got " + got;
    case Kind::converted:
      break;
  }
  if (!result.ok()) return "expected a conversion, got " + got;
  const auto& parsed = result.value();
  const std::string bytes = tavolin::import::file::to_json(parsed.file);
  // Bytes are compared before counts, so a difference in content is reported by its place and not
  // as a wrong total.
  if (bytes != expected.bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && at < expected.bytes.size() && bytes[at] == expected.bytes[at]) ++at;
    // When one text is the beginning of the other, this is the length of the shorter one.
    return "the export differs from the reference's at byte " + std::to_string(at);
  }
  const auto count = [](std::string_view what, std::uint32_t reported, std::uint64_t reference) {
    return std::string(what) + ": parse reported " + std::to_string(reported) + ", the reference counts " +
           std::to_string(reference);
  };
  const auto saturated = [](std::uint64_t n) {
    // The reference counts in 64 bits but the import reports 32, so a total of 4294967296 is
    // expected as 4294967295, not wrapped to 0.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()));
  };
  if (parsed.spaces != saturated(expected.spaces)) return count("spaces", parsed.spaces, expected.spaces);
  if (parsed.pinned_tabs != saturated(expected.pinned_tabs)) {
    return count("pinned tabs", parsed.pinned_tabs, expected.pinned_tabs);
  }
  if (parsed.folders != saturated(expected.folders))
    return count("folders", parsed.folders, expected.folders);
  if (parsed.favorites != saturated(expected.favorites)) {
    return count("favourites", parsed.favorites, expected.favorites);
  }
  if (parsed.skipped != saturated(expected.skipped))
    return count("skipped", parsed.skipped, expected.skipped);
  return std::nullopt;
}

}  // namespace tavolin_fuzz
