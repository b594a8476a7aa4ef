/*
 * Checks one export by parsing it and working from the tree. export_fault() first renders the tree
 * back to text and compares that with the bytes, which settles spacing, escapes and number forms,
 * so that Checker has just members and values to judge. Checker then walks the tree from file()
 * down through the recursive items(), counting as it goes, and its counts are compared with the
 * reported ones last. The first fault ends the check. The parser owns the tree's storage, so the
 * tree must not be used once that parser parses again.
 */
#pragma once
// What every export file made by the Arc import must be, checked from its bytes alone with simdjson, apart
// from the writer: valid JSON; the export format's members, in their order and of their kinds; exactly the
// canonical layout (re-rendered from the parsed tree and compared byte for byte); favourite groups non-empty
// with ascending profile numbers; space profiles numbered in order of first appearance; folders at most 32
// deep; only web addresses; and the import's counts equal to a recount of the tree. Plain C++, no libFuzzer.

#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavolin_fuzz {

// The import's counts, as its caller got them.
struct ExportCounts {
  std::uint32_t spaces = 0;
  std::uint32_t pinned_tabs = 0;
  std::uint32_t folders = 0;
  std::uint32_t favorites = 0;
};

namespace export_detail {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

inline void indent(std::string& out, std::size_t level) {
  out.append(2 * level, ' ');
}

inline void quoted(std::string_view text, std::string& out) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\r':
        out.append("\\r");
        break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
          out.append("\\u00");
          out.push_back(hex[byte >> 4]);
          out.push_back(hex[byte & 0xF]);
        } else {
          out.push_back(c);
        }
      }
    }
  }
  out.push_back('"');
}

// The layout the export is written in, rebuilt from a parsed tree. What the format never holds (booleans,
// null, signed or fractional numbers, empty objects) is rendered as "?", so that the comparison fails on it.
inline void render(element value, std::size_t level, std::string& out) {
  switch (value.type()) {
    case element_type::OBJECT: {
      // Chooses between the opening brace and a comma, and if still true after the loop, shows
      // that the object was empty. For an object at level 0 holding a list of one number, the
      // number is indented by 4 spaces, the list's closing bracket by 2 and the closing brace by
      // 0.
      bool first = true;
      const object members = value.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair field : members) {
        out.append(first ? "{\n" : ",\n");
        first = false;
        indent(out, level + 1);
        quoted(field.key, out);
        out.append(": ");
        render(field.value, level + 1, out);
      }
      if (first) {
        out.push_back('?');
        return;
      }
      out.push_back('\n');
      indent(out, level);
      out.push_back('}');
      return;
    }
    case element_type::ARRAY: {
      bool first = true;
      const simdjson::dom::array elements = value.get_array().value_unsafe();
      for (element child : elements) {
        out.append(first ? "[\n" : ",\n");
        first = false;
        indent(out, level + 1);
        render(child, level + 1, out);
      }
      // Unlike an empty object, an empty list has a canonical form, with both brackets on one
      // line.
      if (first) {
        out.append("[]");
        return;
      }
      out.push_back('\n');
      indent(out, level);
      out.push_back(']');
      return;
    }
    case element_type::STRING:
      quoted(value.get_string().value_unsafe(), out);
      return;
    // simdjson reports integers that fit a signed 64-bit value as INT64, so ordinary positive
    // numbers land here and UINT64 is left with those above 9223372036854775807.
    case element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      out.append(number < 0 ? "?" : std::to_string(number));
      return;
    }
    case element_type::UINT64:
      out.append(std::to_string(value.get_uint64().value_unsafe()));
      return;
    default:
      out.push_back('?');
      return;
  }
}

inline bool is_web_address(std::string_view url) {
  const auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

struct Key {
  std::string_view name;
  bool optional;
};

// Meant for one file per object: neither the counts nor the fault are reset, and the counts are
// complete only once file() has returned true.
class Checker {
 public:
  // Must be set whenever file() returns false. export_fault() hands it on as it is, so a false
  // without a fault would read as a sound export.
  std::optional<std::string> fault;
  std::uint64_t pinned_tabs = 0;
  std::uint64_t favorites = 0;
  // Folders of pinned lists and of favourites groups add up here, whereas tabs go to whichever
  // counter the caller passes to items().
  std::uint64_t folders = 0;
  std::uint64_t spaces = 0;

  bool file(element root) {
    object top;
    if (!as_object(root, "the file", top) || !keys(top, "the file",
                                                   {{"format", false},
                                                    {"version", false},
                                                    {"source", false},
                                                    {"spaces", false},
                                                    {"favorites", false}})) {
      return false;
    }
    // keys() has passed by now, so each of these members is there exactly once; what remains open
    // is its kind and value.
    if (text(top["format"]) != "tavolin-sidebar") return fail("format isn't \"tavolin-sidebar\"");
    // An empty optional is unequal to 1, so a version that is no unsigned integer fails here too.
    if (number(top["version"]) != 1) return fail("version isn't 1");
    if (text(top["source"]) != "arc") return fail("source isn't \"arc\"");
    simdjson::dom::array space_list;
    if (top["spaces"].get_array().get(space_list) != simdjson::SUCCESS) return fail("spaces isn't a list");
    // Starting at 0 lets the first space carry profile 0 or 1. After 0 and 1 the next may be 0, 1
    // or 2, but 3 is refused. The 32-bit limit checked before the comparison keeps the + 1 from
    // overflowing.
    std::uint64_t highest_profile = 0;
    for (element space : space_list) {
      ++spaces;
      object record;
      if (!as_object(space, "a space", record) ||
          !keys(record, "a space",
                {{"name", true}, {"emoji", true}, {"profile", false}, {"pinned", false}})) {
        return false;
      }
      for (const char* name : {"name", "emoji"}) {
        // A name or emoji left out makes get() fail and is passed over, as keys() allows it.
        element value;
        if (record[name].get(value) == simdjson::SUCCESS && !non_empty_text(value)) {
          return fail(std::string("a space's ") + name + " isn't a non-empty text");
        }
      }
      const std::optional<std::uint64_t> profile = number(record["profile"]);
      if (!profile || *profile > std::numeric_limits<std::uint32_t>::max()) return fail("a space's profile");
      // Numbers are handed out in order of first appearance, so a space never skips ahead.
      if (*profile > highest_profile + 1)
        return fail("space profile " + std::to_string(*profile) + " skips ahead");
      highest_profile = std::max(highest_profile, *profile);
      if (!items(record["pinned"], 0, pinned_tabs)) return false;
    }
    simdjson::dom::array groups;
    if (top["favorites"].get_array().get(groups) != simdjson::SUCCESS) return fail("favorites isn't a list");
    // Empty until the first group is read, so that group may have profile 0; from then on an equal
    // number fails as well as a lower one.
    std::optional<std::uint64_t> previous;
    for (element group : groups) {
      object record;
      if (!as_object(group, "a favourites group", record) ||
          !keys(record, "a favourites group", {{"profile", false}, {"items", false}})) {
        return false;
      }
      const std::optional<std::uint64_t> profile = number(record["profile"]);
      if (!profile || *profile > std::numeric_limits<std::uint32_t>::max()) return fail("a group's profile");
      if (previous && *profile <= *previous)
        return fail("favourites groups aren't in ascending profile order");
      previous = profile;
      simdjson::dom::array list;
      // If items isn't a list, this test is passed over and items() below reports it. A space's
      // pinned list, by contrast, may be empty.
      if (record["items"].get_array().get(list) == simdjson::SUCCESS && list.size() == 0) {
        return fail("an empty favourites group");
      }
      if (!items(record["items"], 0, favorites)) return false;
    }
    return true;
  }

 private:
  bool fail(std::string why) {
    fault = std::move(why);
    return false;
  }

  bool as_object(element value, std::string_view what, object& out) {
    if (value.get_object().get(out) != simdjson::SUCCESS) return fail(std::string(what) + " isn't an object");
    return true;
  }

  // The object's members are exactly the listed keys, in order, optional ones possibly left out.
  bool keys(object record, std::string_view what, std::initializer_list<Key> expected) {
    // Moves forward only, which also refuses repeated keys. In a space that starts with "profile",
    // the optional name and emoji are stepped over; a second "profile" then meets the required
    // "pinned" and is out of place.
    auto next = expected.begin();
    for (simdjson::dom::key_value_pair field : record) {
      while (next != expected.end() && next->name != field.key && next->optional) ++next;
      if (next == expected.end() || next->name != field.key) {
        return fail(std::string(what) + " has member \"" + std::string(field.key) + "\" out of place");
      }
      ++next;
    }
    for (; next != expected.end(); ++next) {
      if (!next->optional) return fail(std::string(what) + " lacks \"" + std::string(next->name) + "\"");
    }
    return true;
  }

  // A missing member or another kind gives a marker that equals none of the texts compared with it
  // and is no web address, so callers need no separate error path.
  static std::string_view text(simdjson::simdjson_result<element> value) {
    std::string_view out;
    if (value.get_string().get(out) != simdjson::SUCCESS) return "\x01not a text";
    return out;
  }

  static bool non_empty_text(element value) {
    std::string_view out;
    return value.get_string().get(out) == simdjson::SUCCESS && !out.empty();
  }

  // Empty for a missing member, a negative number, a fraction or another kind.
  static std::optional<std::uint64_t> number(simdjson::simdjson_result<element> value) {
    std::uint64_t out = 0;
    if (value.get_uint64().get(out) != simdjson::SUCCESS) return std::nullopt;
    return out;
  }

  // A list of items whose folders stand `depth` folders deep; tabs are added to `tabs`.
  bool items(simdjson::simdjson_result<element> value, std::size_t depth, std::uint64_t& tabs) {
    simdjson::dom::array list;
    if (value.get_array().get(list) != simdjson::SUCCESS) return fail("an items list isn't a list");
    for (element item : list) {
      object record;
      if (!as_object(item, "an item", record)) return false;
      // Read before keys(), because the type decides which list of members applies.
      const std::string_view type = text(record["type"]);
      if (type == "tab") {
        if (!keys(record, "a tab", {{"type", false}, {"title", false}, {"url", false}})) return false;
        element title;
        // A tab's title may be empty but must be there; a folder's may be left out but not empty.
        if (record["title"].get(title) != simdjson::SUCCESS || !title.is_string()) {
          return fail("a tab's title isn't a text");
        }
        const std::string_view url = text(record["url"]);
        if (!is_web_address(url)) return fail("a tab's url isn't a web address");
        ++tabs;
      } else if (type == "folder") {
        if (!keys(record, "a folder", {{"type", false}, {"title", true}, {"items", false}})) return false;
        element title;
        if (record["title"].get(title) == simdjson::SUCCESS && !non_empty_text(title)) {
          return fail("a folder's title isn't a non-empty text");
        }
        // A folder in a top list counts as 1 deep. One in a list at depth 31 is the 32nd and
        // passes; one at depth 32 fails before the recursion goes on.
        if (depth + 1 > 32) return fail("folders nested deeper than 32");
        ++folders;
        if (!items(record["items"], depth + 1, tabs)) return false;
      } else {
        return fail("an item of type \"" + std::string(type) + "\"");
      }
    }
    return true;
  }
};

}  // namespace export_detail

// The first fault of the export bytes, or nothing when they are a sound export holding these counts.
inline std::optional<std::string> export_fault(std::string_view bytes, const ExportCounts& counts,
                                               simdjson::dom::parser& parser) {
  // simdjson reads a little past the end of its input, so the bytes are copied into a buffer with
  // that padding.
  const simdjson::padded_string padded(bytes.data(), bytes.size());
  simdjson::dom::element root;
  if (const auto error = parser.parse(padded).get(root); error != simdjson::SUCCESS) {
    return std::string("the export isn't JSON: ") + simdjson::error_message(error);
  }
  std::string canonical;
  canonical.reserve(bytes.size());
  // Runs before Checker limits folder depth, so what bounds this recursion is the parser's own
  // nesting limit.
  export_detail::render(root, 0, canonical);
  if (canonical != bytes) {
    // Stops at the shorter length if one text begins with the other: a 120-byte export with an
    // extra line feed at its end is reported at byte 120.
    std::size_t at = 0;
    while (at < canonical.size() && at < bytes.size() && canonical[at] == bytes[at]) ++at;
    return "the export's layout differs from the canonical one at byte " + std::to_string(at);
  }
  export_detail::Checker checker;
  if (!checker.file(root)) return checker.fault;
  const auto differs = [](std::string_view what, std::uint64_t counted, std::uint32_t reported) {
    return std::string(what) + ": the file holds " + std::to_string(counted) + ", the import reported " +
           std::to_string(reported);
  };
  if (checker.spaces != counts.spaces) return differs("spaces", checker.spaces, counts.spaces);
  if (checker.pinned_tabs != counts.pinned_tabs)
    return differs("pinned tabs", checker.pinned_tabs, counts.pinned_tabs);
  if (checker.folders != counts.folders) return differs("folders", checker.folders, counts.folders);
  if (checker.favorites != counts.favorites)
    return differs("favourites", checker.favorites, counts.favorites);
  return std::nullopt;
}

}  // namespace tavolin_fuzz
