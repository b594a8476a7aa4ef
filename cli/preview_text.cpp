/*
 * Renders a sidebar preview as one finished string, either text for people or JSON for scripts;
 * printing is left to the caller. Both forms walk the preview's lines in their given order, turn
 * each into a string by visiting its item, then append the left-out entries and the notes. They
 * differ in how they treat strings from the sidebar: the text form passes them through
 * terminal_text, the JSON form through quoted. A new string field needs the matching call in each
 * form.
 */
#include "cli/preview_text.h"

#include <string_view>
#include <variant>

#include "cli/terminal_text.h"
#include "core/client/front_end_rules.h"
#include "core/support/overloaded.h"

namespace tavolin::cli {

namespace {

namespace item = tavolin::client::preview_item;
using tavolin::client::ArcSidebarPreview;
using tavolin::client::LeftOut;

// Every text from the sidebar is shown as a terminal cannot take it for a command.
std::string or_untitled(const std::string& text, std::string_view untitled) {
  // Only an empty text gets the replacement name; a title made of blanks still counts as a title.
  return text.empty() ? std::string(untitled) : terminal_text(text);
}

// Two spaces per level, then the item: a folder "Work" at depth 1 gives "  Folder: Work". The line
// break is added by preview_text. The visitor has no catch-all, so a new kind of item does not
// compile until it is handled both here and in json_line.
std::string text_line(const tavolin::client::PreviewLine& line) {
  return std::string(static_cast<std::size_t>(line.depth) * 2, ' ') +
         std::visit(tavolin::Overloaded{[](const item::Space& space) {
                                          return "Space: " + or_untitled(space.name, "untitled space") +
                                                 " (profile " + std::to_string(space.profile) + ")";
                                        },
                                        [](const item::Folder& folder) {
                                          return "Folder: " + or_untitled(folder.title, "untitled folder");
                                        },
                                        [](const item::Tab& tab) {
                                          return "Tab: " + or_untitled(tab.title, "untitled") + " <" +
                                                 terminal_text(tab.url) + ">";
                                        },
                                        [](const item::Favorites& favorites) {
                                          return "Favourites (profile " + std::to_string(favorites.profile) +
                                                 ")";
                                        },
                                        [](const item::Unpinned&) { return std::string("Unpinned tabs"); }},
                    line.item);
}

std::string left_out_line(const LeftOut& entry) {
  return "  " + (entry.place.empty() ? std::string() : terminal_text(entry.place) + ": ") +
         terminal_text(entry.entry) + " \u2014 " + terminal_text(entry.reason);
}

std::string quoted(std::string_view text) {
  return json_string(text);
}

// The object is opened here with its depth and closed inside each branch, so every branch must end
// with its own brace. A folder "Work" at depth 1 gives {"depth": 1, "kind": "folder", "title":
// "Work"}.
std::string json_line(const tavolin::client::PreviewLine& line) {
  const std::string depth = "{\"depth\": " + std::to_string(line.depth) + ", ";
  return depth + std::visit(tavolin::Overloaded{
                                [](const item::Space& space) {
                                  return "\"kind\": \"space\", \"name\": " + quoted(space.name) +
                                         ", \"profile\": " + std::to_string(space.profile) + "}";
                                },
                                [](const item::Folder& folder) {
                                  return "\"kind\": \"folder\", \"title\": " + quoted(folder.title) + "}";
                                },
                                [](const item::Tab& tab) {
                                  return "\"kind\": \"tab\", \"title\": " + quoted(tab.title) +
                                         ", \"url\": " + quoted(tab.url) + "}";
                                },
                                [](const item::Favorites& favorites) {
                                  return "\"kind\": \"favorites\", \"profile\": " +
                                         std::to_string(favorites.profile) + "}";
                                },
                                [](const item::Unpinned&) { return std::string("\"kind\": \"unpinned\"}"); }},
                            line.item);
}

std::string json_entries(const std::vector<LeftOut>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The separator goes before an entry, not after it, so the last one leaves no trailing comma,
    // which JSON forbids.
    out += i == 0 ? "\n    " : ",\n    ";
    out += "{\"place\": " + quoted(entries[i].place) + ", \"entry\": " + quoted(entries[i].entry) +
           ", \"reason\": " + quoted(entries[i].reason) + "}";
  }
  return out + (entries.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string preview_text(const ArcSidebarPreview& preview) {
  std::string out;
  for (const auto& line : preview.lines) out += text_line(line) + "\n";
  // The sentence counts favourites as pinned tabs: 12 pinned and 3 favourites are passed as 15.
  // The first operand is widened before the addition, so the sum is made in 64 bits.
  out += "\n" +
         tavolin::client::summarySentence(
             preview.spaces, std::uint64_t{preview.pinnedTabs} + preview.favorites, preview.folders) +
         "\n";
  if (preview.unpinnedTabs != 0) {
    out += "With " + std::to_string(preview.unpinnedTabs) +
           (preview.unpinnedTabs == 1 ? " unpinned tab.\n" : " unpinned tabs.\n");
  }
  // The number comes from the skipped count but the ending from the list: a colon only when
  // entries follow, so nothing skipped and nothing listed reads "Left out: 0 entries."
  out += "Left out: " + std::to_string(preview.skipped) + (preview.skipped == 1 ? " entry" : " entries") +
         (preview.leftOut.empty() ? ".\n" : ":\n");
  for (const LeftOut& entry : preview.leftOut) out += left_out_line(entry) + "\n";
  if (!preview.notes.empty()) {
    out += "Notes:\n";
    for (const LeftOut& note : preview.notes) out += left_out_line(note) + "\n";
  }
  return out;
}

// Favourites and pinned tabs stay separate counts here, unlike in the text form's sentence. All
// four top-level keys are written even when there is nothing to list, with [] for an empty array,
// so a script need not test for them.
std::string preview_json(const ArcSidebarPreview& preview) {
  std::string out = "{\n  \"counts\": {\"spaces\": " + std::to_string(preview.spaces) +
                    ", \"pinnedTabs\": " + std::to_string(preview.pinnedTabs) +
                    ", \"unpinnedTabs\": " + std::to_string(preview.unpinnedTabs) +
                    ", \"folders\": " + std::to_string(preview.folders) +
                    ", \"favorites\": " + std::to_string(preview.favorites) +
                    ", \"skipped\": " + std::to_string(preview.skipped) + "},\n  \"tree\": [";
  for (std::size_t i = 0; i < preview.lines.size(); ++i) {
    out += (i == 0 ? "\n    " : ",\n    ") + json_line(preview.lines[i]);
  }
  out += preview.lines.empty() ? "]" : "\n  ]";
  out += ",\n  \"leftOut\": " + json_entries(preview.leftOut) +
         ",\n  \"notes\": " + json_entries(preview.notes) + "\n}\n";
  return out;
}

}  // namespace tavolin::cli
