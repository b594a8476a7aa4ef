/*
 * Writes a sidebar preview as indented lines for a person to read: the tree, a summary, the
 * entries left out under the headings of their places, then any notes. Names, titles and URLs are
 * cut to a set length and passed through terminal_text on their way out. LeftOutTree decides the
 * order and depth of the left-out part, and the callbacks given to it only write the lines.
 */
#include "cli/preview_text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "cli/terminal_text.h"
#include "core/client/front_end_rules.h"
#include "core/client/left_out_tree.h"
#include "core/client/left_out_words.h"
#include "core/support/overloaded.h"

namespace tavolin::cli {

namespace {

namespace item = tavolin::client::preview_item;
using tavolin::client::ArcSidebarPreview;

// Places inside places left out can nest as deep as the items do; past this the headings stop moving right,
// so that no line's indent grows with the nesting.
constexpr std::uint32_t deepest_indent = 32;

// Two spaces a level: depth 3 gives 6, while depth 32 and anything deeper give 64.
std::string indent(std::uint32_t depth) {
  return std::string(static_cast<std::size_t>(std::min(depth, deepest_indent)) * 2, ' ');
}

// Every text from the sidebar is cut and shown as a terminal cannot take it for a command.
std::string shown(std::string_view text) {
  // The cut comes before terminal_text, so the limit applies to the sidebar's own text and not to
  // what is made of it.
  return terminal_text(tavolin::client::textStart(text, shown_length));
}

std::string or_untitled(const std::string& text, std::string_view untitled) {
  return text.empty() ? std::string(untitled) : shown(text);
}

std::string text_line(const tavolin::client::PreviewLine& line) {
  return indent(line.depth) +
         std::visit(tavolin::Overloaded{
                        [](const item::Space& space) {
                          return "Space: " + or_untitled(space.name, "untitled space") + " (profile " +
                                 std::to_string(space.profile) + ")";
                        },
                        [](const item::Folder& folder) {
                          return "Folder: " + or_untitled(folder.title, "untitled folder");
                        },
                        [](const item::Tab& tab) {
                          return "Tab: " + or_untitled(tab.title, "untitled") + " <" + shown(tab.url) + ">";
                        },
                        [](const item::Favorites& favorites) {
                          return "Favourites (profile " + std::to_string(favorites.profile) + ")";
                        },
                        [](const item::Unpinned&) { return std::string("Unpinned tabs"); }},
                    line.item) +
         "\n";
}

}  // namespace

// with_unpinned governs only the sentence about unpinned tabs; every line of the tree is written
// either way.
void preview_text(const ArcSidebarPreview& preview, bool with_unpinned, Pieces& out) {
  for (const auto& line : preview.lines) out << text_line(line);
  // Favourites count as tabs in this sentence, so 3 pinned tabs and 2 favourites give 5. Widening
  // the first term makes the sum 64-bit, so it cannot wrap.
  out << "\n"
      << tavolin::client::summarySentence(
             preview.spaces, std::uint64_t{preview.pinnedTabs} + preview.favorites, preview.folders)
      << "\n";
  if (with_unpinned) out << tavolin::client::unpinnedSentence(preview.unpinned) << "\n";
  out << "Left out: " << tavolin::client::countOf(preview.leftOut.size(), "entry", "entries")
      << (preview.leftOut.empty() ? ".\n" : ":\n");
  const tavolin::client::LeftOutTree tree(preview);
  // The first callback gets an index into places, the second one into leftOut. Adding 1 to the
  // depth sets even depth 0 two spaces in, under the "Left out" line.
  tree.visit(
      [&](std::uint32_t place, std::uint32_t depth) {
        out << indent(depth + 1) << shown(preview.places[place].name) << ":\n";
      },
      [&](std::uint32_t index, std::uint32_t depth) {
        const tavolin::client::LeftOut& entry = preview.leftOut[index];
        out << indent(depth + 1) << shown(tavolin::client::leftOutName(preview, entry)) << " \u2014 "
            << terminal_text(tavolin::client::leftOutReasonText(preview, entry)) << "\n";
      });
  if (!preview.notes.empty()) {
    out << "Notes:\n";
    // Each note is taken by copy because its space name may be shortened below, and the preview is
    // const.
    for (tavolin::client::PreviewNote note : preview.notes) {
      if (auto* space = std::get_if<tavolin::client::preview_note::NoPinnedSection>(&note)) {
        // The name is cut before the sentence is built around it; cutting the finished sentence
        // could lose its end to a long name.
        space->space = tavolin::client::textStart(space->space, shown_length);
      }
      out << "  " << terminal_text(tavolin::client::previewNoteText(note)) << "\n";
    }
  }
}

}  // namespace tavolin::cli
