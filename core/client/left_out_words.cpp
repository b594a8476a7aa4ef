/*
 * Turns an entry left out, or a note, into readable text or a fixed code word. An entry refers to
 * its item by number, so leftOutItem looks it up in the preview's table first, and the id, name
 * and reason functions build on that result and fall back when there is none. Readable reasons are
 * chosen by visiting the variant, their code words by its index. The item pointer and the id view
 * borrow from the preview, which must outlive them.
 */
#include "core/client/left_out_words.h"

#include <array>
#include <variant>

#include "core/support/overloaded.h"
#include "core/support/utf8.h"

namespace tavolin::client {

namespace {

namespace reason = left_out_reason;

// Indexed by the variant's alternative number, so the order here must follow the order of
// LeftOutReason's cases. The assertion below compares only the counts; a reordering of the cases
// has to be repeated here by hand.
constexpr std::array<std::string_view, 13> reason_codes = {
    "noItem",        "listedAgain", "noAddress",     "notWebAddress",    "notExported",
    "noData",        "noKind",      "folderTooDeep", "splitViewTooDeep", "insideTab",
    "insideLeftOut", "noContainer", "containerTaken"};
static_assert(reason_codes.size() == std::variant_size_v<LeftOutReason>, "a word for every reason");

}  // namespace

const LeftOutItem* leftOutItem(const ArcSidebarPreview& preview, const LeftOut& entry) {
  // Item numbers start at 1 and 0 means no item: with 5 items, 1 is the first element, 5 the last,
  // and 6 gives null.
  if (entry.item == 0 || entry.item > preview.items.size()) return nullptr;
  return &preview.items[entry.item - 1];
}

std::string_view leftOutId(const ArcSidebarPreview& preview, const LeftOut& entry) {
  if (const LeftOutItem* item = leftOutItem(preview, entry)) return item->id;
  const std::string_view ids = preview.unknownIds;
  // substr throws when the start lies past the end, so that case returns an empty id instead. A
  // length that runs over is cut by substr itself: start 8 and length 5 in 10 bytes give the last
  // 2.
  if (entry.idStart > ids.size()) return {};
  return ids.substr(entry.idStart, entry.idLength);
}

std::string leftOutName(const ArcSidebarPreview& preview, const LeftOut& entry) {
  if (const LeftOutItem* item = leftOutItem(preview, entry)) {
    if (!item->title.empty()) return item->title;
    if (!item->url.empty()) return item->url;
  }
  // These two reasons concern a section's container, so the id is labelled as a section's; other
  // entries with neither title nor address are labelled as a plain id.
  const bool section = std::holds_alternative<reason::NoContainer>(entry.reason) ||
                       std::holds_alternative<reason::ContainerTaken>(entry.reason);
  return (section ? "section " : "id ") + std::string(leftOutId(preview, entry));
}

std::string leftOutReasonText(const ArcSidebarPreview& preview, const LeftOut& entry) {
  // May be null; the reasons that quote the item's address or kind then quote an empty text.
  const LeftOutItem* item = leftOutItem(preview, entry);
  const auto deeper = [](std::string_view what, std::uint32_t levels) {
    return std::string(what) + " nested deeper than " + std::to_string(levels) + " levels";
  };
  // The visit needs a handler for every reason and one return type for all of them, which is why
  // plain literals are wrapped in std::string. A new reason does not compile until it has its
  // words here.
  return std::visit(
      tavolin::Overloaded{
          [](const reason::NoItem&) { return std::string("an id no item has"); },
          [](const reason::ListedAgain&) {
            return std::string("an item listed a second time: it stands where it was met first");
          },
          [](const reason::NoAddress&) { return std::string("a tab without an address"); },
          // The address's own start, quoted, rather than a scheme guessed from it: "about:blank" has no "//",
          // and what precedes a colon need not be a scheme at all.
          [&](const reason::NotWebAddress&) {
            return "a tab whose address is no web address (\"" +
                   textStart(item != nullptr ? item->url : "", quotedAddressLength) + "\")";
          },
          [&](const reason::NotExported&) {
            return "an item of a kind not exported (\"" +
                   textStart(item != nullptr ? item->kind : "", quotedAddressLength) + "\")";
          },
          [](const reason::NoData&) { return std::string("an item without data"); },
          [](const reason::NoKind&) { return std::string("an item whose data names no kind"); },
          [&](const reason::FolderTooDeep& too_deep) { return deeper("a folder", too_deep.levels); },
          [&](const reason::SplitViewTooDeep& too_deep) { return deeper("a split view", too_deep.levels); },
          [](const reason::InsideTab&) {
            return std::string("inside a tab, which holds nothing in the export");
          },
          [](const reason::InsideLeftOut&) { return std::string("inside an item left out"); },
          [](const reason::NoContainer&) {
            return std::string("the section's container is an id no item has");
          },
          [](const reason::ContainerTaken&) {
            return std::string("the section's container was taken by another section");
          }},
      entry.reason);
}

std::string_view leftOutReasonCode(const LeftOutReason& why) {
  return reason_codes[why.index()];
}

std::span<const std::string_view> leftOutReasonCodes() {
  // The span views the constant table, so it stays valid for the whole run.
  return reason_codes;
}

std::string previewNoteText(const PreviewNote& note) {
  return std::visit(tavolin::Overloaded{[](const preview_note::NoPinnedSection& space) {
                                          return space.space +
                                                 ": neither containerIDs nor newContainerIDs names a pinned "
                                                 "section";
                                        },
                                        [](const preview_note::FavoritesOfNoSpace& favorites) {
                                          return "Favourites of profile " +
                                                 std::to_string(favorites.profile) +
                                                 ": a profile no space has, kept under a profile of its own";
                                        }},
                    note);
}

std::string_view previewNoteCode(const PreviewNote& note) {
  // Whatever is not NoPinnedSection gets the second word, so a further kind of note needs its own
  // branch here.
  return std::holds_alternative<preview_note::NoPinnedSection>(note) ? "noPinnedSection"
                                                                     : "favoritesOfNoSpace";
}

std::string textStart(std::string_view text, std::size_t length) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size() && characters < length; ++characters) {
    // Advances by a whole sequence, so the cut falls between characters while `at` counts bytes:
    // for "héllo" and length 2 it goes from 0 to 1 to 3, giving "hé" and the ellipsis. The loop
    // relies on each sequence length being at least 1.
    at += tavolin::utf8_sequence_at(text, at).length;
  }
  // Tests whether the text was used up, not the count, so a text of exactly `length` characters
  // gets no ellipsis.
  if (at == text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + "\u2026";
}

}  // namespace tavolin::client
