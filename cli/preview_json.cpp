/*
 * Writes a sidebar preview as one JSON object, its members in a fixed order from the schema
 * version and counts to the notes. Small helpers return a value or an object as a string, and a
 * list helper puts the commas, line breaks and brackets around them. Places, items and left-out
 * entries refer to one another by position, so these arrays keep the preview's own order. The
 * counts by reason are gathered while the left-out entries are written, so they can only come
 * after them.
 */
#include <string>
#include <string_view>
#include <variant>

#include "cli/preview_text.h"
#include "cli/terminal_text.h"
#include "core/client/left_out_tree.h"
#include "core/client/left_out_words.h"
#include "core/support/overloaded.h"

namespace tavolin::cli {

namespace {

namespace item = tavolin::client::preview_item;
using tavolin::client::ArcSidebarPreview;

// The schema's version: scripts may rely on every member it names; a member added keeps it, a member
// changed or removed takes the next.
constexpr int schema_version = 1;

std::string number(std::uint64_t value) {
  return std::to_string(value);
}

// An index + 1 (0 for none) as the index, or null.
std::string reference(std::uint32_t index_plus_one) {
  // Zero is tested first because 0 - 1 would wrap to a huge index. A stored 1 gives 0, the first
  // element, and a stored 5 gives 4.
  return index_plus_one == 0 ? std::string("null") : number(index_plus_one - 1);
}

// The tree is a flat array in which depth alone tells the nesting. Each handler closes the brace
// opened here, and all must return std::string for std::visit to accept them, hence the explicit
// one for Unpinned.
std::string json_line(const tavolin::client::PreviewLine& line) {
  return "{\"depth\": " + number(line.depth) + ", " +
         std::visit(tavolin::Overloaded{
                        [](const item::Space& space) {
                          return "\"kind\": \"space\", \"name\": " + json_string(space.name) +
                                 ", \"profile\": " + number(space.profile) + "}";
                        },
                        [](const item::Folder& folder) {
                          return "\"kind\": \"folder\", \"title\": " + json_string(folder.title) + "}";
                        },
                        [](const item::Tab& tab) {
                          return "\"kind\": \"tab\", \"title\": " + json_string(tab.title) +
                                 ", \"url\": " + json_string(tab.url) + "}";
                        },
                        [](const item::Favorites& favorites) {
                          return "\"kind\": \"favorites\", \"profile\": " + number(favorites.profile) + "}";
                        },
                        [](const item::Unpinned&) { return std::string("\"kind\": \"unpinned\"}"); }},
                    line.item);
}

// `"name": [` then each element on a line of its own, then `]`.
template <class Elements, class Write>
void list(Pieces& out, std::string_view name, const Elements& elements, Write&& write) {
  // The comma comes first, so a list must follow a member already written and can never open the
  // object.
  out << ",\n  \"" << name << "\": [";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    out << (i == 0 ? "\n    " : ",\n    ");
    write(i, elements[i]);
  }
  // An empty list closes on its own line, as in "notes": [], without the line break that follows a
  // last element.
  out << (elements.empty() ? "]" : "\n  ]");
}

}  // namespace

// Does not call finish(): the caller must, both to hand on the last partial block and to learn of
// a failed write.
void preview_json(const ArcSidebarPreview& preview, Pieces& out) {
  namespace client = tavolin::client;
  out << "{\n  \"schemaVersion\": " << number(schema_version)
      << ",\n  \"counts\": {\"spaces\": " << number(preview.spaces)
      << ", \"pinnedTabs\": " << number(preview.pinnedTabs) << ", \"folders\": " << number(preview.folders)
      << ", \"favorites\": " << number(preview.favorites) << ", \"skipped\": " << number(preview.skipped)
      << ", \"unpinned\": {\"tabs\": " << number(preview.unpinned.tabs)
      << ", \"folders\": " << number(preview.unpinned.folders)
      << ", \"skipped\": " << number(preview.unpinned.skipped) << "}}";
  list(out, "tree", preview.lines,
       [&](std::size_t, const client::PreviewLine& line) { out << json_line(line); });

  const client::LeftOutTree tree(preview);
  // The position in this array is the number that "parent" and a left-out entry's "place" refer
  // to; a place without a parent has null.
  list(out, "places", preview.places, [&](std::size_t i, const client::PreviewPlace& place) {
    out << "{\"parent\": " << reference(place.parent) << ", \"name\": " << json_string(place.name)
        << ", \"leftOutWithin\": " << number(tree.within(static_cast<std::uint32_t>(i))) << "}";
  });
  list(out, "items", preview.items, [&](std::size_t, const client::LeftOutItem& told) {
    out << "{\"id\": " << json_string(told.id) << ", \"title\": " << json_string(told.title)
        << ", \"url\": " << json_string(told.url) << ", \"kind\": " << json_string(told.kind) << "}";
  });
  // One zeroed counter for each reason code, indexed by the reason's position in its variant, so
  // the codes must stand in the order of the alternatives.
  std::vector<std::uint32_t> by_reason(client::leftOutReasonCodes().size(), 0);
  // The place is a plain index and is written as it is, while the item is an index + 1 and goes
  // through reference(), which gives null for an entry without one.
  list(out, "leftOut", preview.leftOut, [&](std::size_t, const client::LeftOut& entry) {
    ++by_reason[entry.reason.index()];
    out << "{\"place\": " << number(entry.place) << ", \"item\": " << reference(entry.item)
        << ", \"id\": " << json_string(client::leftOutId(preview, entry)) << ", \"reason\": \""
        << client::leftOutReasonCode(entry.reason)
        << "\", \"reasonText\": " << json_string(client::leftOutReasonText(preview, entry)) << "}";
  });
  out << ",\n  \"leftOutByReason\": {";
  // Reasons that never occurred are written too, with 0, so a script finds every code here.
  for (std::size_t i = 0; i < by_reason.size(); ++i) {
    out << (i == 0 ? "\"" : ", \"") << client::leftOutReasonCodes()[i] << "\": " << number(by_reason[i]);
  }
  out << "}";
  list(out, "notes", preview.notes, [&](std::size_t, const client::PreviewNote& note) {
    // The code is put between quotes unescaped, unlike the texts; the visit then adds the one
    // member that belongs to this kind of note.
    out << "{\"note\": \"" << client::previewNoteCode(note) << "\", "
        << std::visit(tavolin::Overloaded{[](const client::preview_note::NoPinnedSection& space) {
                                            return "\"space\": " + json_string(space.space);
                                          },
                                          [](const client::preview_note::FavoritesOfNoSpace& favorites) {
                                            return "\"profile\": " + number(favorites.profile);
                                          }},
                      note)
        << ", \"text\": " << json_string(client::previewNoteText(note)) << "}";
  });
  out << "\n}\n";
}

}  // namespace tavolin::cli
