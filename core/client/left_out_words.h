#pragma once
// What a preview's entries left out are, in the words both front ends show, and in the fixed words scripts
// read. A preview holds each text once in its tables; these read an entry's through them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/client/operations.h"

namespace tavolin::client {

// The characters of an address a reason quotes; the rest is cut.
inline constexpr std::size_t quotedAddressLength = 40;

// The entry's item in the preview's table, or null for an id no item has (or a reference out of the table).
const LeftOutItem* leftOutItem(const ArcSidebarPreview& preview, const LeftOut& entry);

// The id the entry is listed by.
std::string_view leftOutId(const ArcSidebarPreview& preview, const LeftOut& entry);

// The entry as people know it: its item's title, else its address, else "id <id>".
std::string leftOutName(const ArcSidebarPreview& preview, const LeftOut& entry);

// Why, in words: "an id no item has", "a tab whose address is no web address ("about:blank")".
std::string leftOutReasonText(const ArcSidebarPreview& preview, const LeftOut& entry);

// Why, in one fixed word for scripts: the reason's case name, "noItem", "notWebAddress" ...
std::string_view leftOutReasonCode(const LeftOutReason& reason);
// Every such word, in the order of the reasons' cases.
std::span<const std::string_view> leftOutReasonCodes();

// A note in words: "untitled space: neither containerIDs nor newContainerIDs names a pinned section".
std::string previewNoteText(const PreviewNote& note);
// Its fixed word for scripts: "noPinnedSection" or "favoritesOfNoSpace".
std::string_view previewNoteCode(const PreviewNote& note);

// The text's first `length` characters, and "…" when there are more; never a part of a character.
std::string textStart(std::string_view text, std::size_t length);

}  // namespace tavolin::client
