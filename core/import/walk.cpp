#include "core/import/walk.h"

#include <algorithm>
#include <utility>

#include "core/support/ascii.h"
#include "core/support/siphash.h"
#include "core/support/utf8.h"

namespace tavolin::import::arc {

namespace {

// The text when it is present and not empty (an escape never stands for nothing).
std::optional<std::string> non_empty(const std::optional<json::CheckedString>& text) {
  if (!text || text->written.empty()) return std::nullopt;
  return json::unescaped(*text);
}

// The text's first `length` characters, and "…" when there are more; never a part of a character.
std::string text_start(std::string_view text, std::size_t length) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size() && characters < length; ++characters) {
    at += tavolin::utf8_sequence_at(text, at).length;
  }
  if (at == text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + "\u2026";
}

// A web address: longer than "http://" or "https://" and starting with it, ignoring ASCII case.
bool is_web_address(std::string_view url) {
  return (url.size() > 7 && tavolin::starts_with_ignoring_case(url, "http://")) ||
         (url.size() > 8 && tavolin::starts_with_ignoring_case(url, "https://"));
}

}  // namespace

Walk::Walk(const Records<ArcItem>& items, std::vector<LeftOut>* left_out)
    : items_(items), seen_(items.size(), false), left_out_(left_out) {
  // Indexes are kept in 32 bits: a document under the size limit holds far fewer items (each takes at least
  // ten bytes), and any beyond are left unindexed rather than wrapped.
  const std::size_t indexed = std::min<std::size_t>(items.size(), UINT32_MAX - 1);
  std::size_t capacity = 16;
  while (capacity < indexed * 2) capacity *= 2;
  slots_.assign(capacity, 0);
  const std::size_t mask = capacity - 1;
  for (std::size_t index = 0; index < indexed; ++index) {
    const std::string_view id = items[index].id;
    for (std::size_t slot = tavolin::KeyedTextHash{}(id)&mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == 0) {
        slots_[slot] = static_cast<std::uint32_t>(index + 1);
        break;
      }
      if (items[slots_[slot] - 1].id == id) break;  // the first with this id stays
    }
  }
}

std::size_t Walk::find(std::string_view id) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = tavolin::KeyedTextHash{}(id)&mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) return none;
    const std::size_t index = slots_[slot] - 1;
    if (items_[index].id == id) return index;
  }
}

// Only a preview keeps places, so an export pays nothing for them.
class Walk::Place {
 public:
  Place(Walk& walk, std::string_view name) : walk_(walk) {
    if (walk_.left_out_ != nullptr) walk_.places_.emplace_back(name);
  }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  ~Place() {
    if (walk_.left_out_ != nullptr) walk_.places_.pop_back();
  }

 private:
  Walk& walk_;
};

std::string Walk::place() const {
  std::string joined;
  for (const std::string& name : places_) {
    if (!joined.empty()) joined += " \u203A ";
    joined += name;
  }
  return joined;
}

std::string Walk::entry_of(const ArcItem& item) {
  if (auto title = non_empty(item.title)) return *std::move(title);
  if (item.data != nullptr && item.data->tab) {
    const ArcTab& tab = *item.data->tab;
    if (auto title = non_empty(tab.saved_title)) return *std::move(title);
    if (auto url = non_empty(tab.saved_url)) return *std::move(url);
  }
  return "id " + std::string(item.id);
}

std::vector<file::Item> Walk::section(std::string_view container_id, std::string_view place) {
  std::vector<file::Item> out;
  const Place in_section(*this, place);
  const std::size_t container = find(container_id);
  if (container == none || !reach(container)) {
    leave_out([&] { return "section " + std::string(container_id); },
              [&] {
                return std::string(container == none
                                       ? "the section's container is an id no item has"
                                       : "the section's container was taken by another section");
              });
    return out;
  }
  children(items_[container], 0, out);
  return out;
}

void Walk::children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out) {
  if (!parent.children_ids) return;
  for (const std::string_view id : *parent.children_ids) {
    const std::size_t index = find(id);
    if (index == none) {
      leave_out([&] { return "id " + std::string(id); }, [] { return std::string("an id no item has"); });
      continue;
    }
    const ArcItem& item = items_[index];
    if (!reach(index)) {
      leave_out([&] { return entry_of(item); },
                [] { return std::string("an item listed a second time: it stands where it was met first"); });
      continue;
    }
    const bool openable = depth <= max_open_depth;
    if (item.data && item.data->tab) {
      const ArcTab& tab = *item.data->tab;
      std::string url = tab.saved_url ? json::unescaped(*tab.saved_url) : std::string();
      if (is_web_address(url)) {
        std::optional<std::string> title = non_empty(item.title);
        if (!title) title = tab.saved_title ? json::unescaped(*tab.saved_title) : std::string();
        out.push_back(file::Item{file::Tab{*std::move(title), std::move(url)}});
      } else {
        leave_out([&] { return entry_of(item); }, [&] { return why_not_web(url); });
      }
      skip_all(item.children_ids, "inside a tab, which holds nothing in the export");
    } else if (item.data && item.data->list && openable) {
      file::Folder folder{non_empty(item.title), {}};
      {
        const Place in_folder(*this, folder.title ? std::string_view(*folder.title) : "untitled folder");
        children(item, depth + 1, folder.items);
      }
      out.push_back(file::Item{std::move(folder)});
    } else if (item.data && item.data->split_view && openable) {
      children(item, depth + 1, out);  // a split view's tabs take its place
    } else {
      leave_out([&] { return entry_of(item); }, [&] { return why_not_exported(item); });
      skip_all(item.children_ids, "inside an item left out");
    }
  }
}

std::string Walk::why_not_web(std::string_view url) {
  if (url.empty()) return "a tab without an address";
  // The address's own start, quoted, rather than a scheme guessed from it: "about:blank" has no "//", and
  // what precedes a colon need not be a scheme at all.
  return "a tab whose address is no web address (\"" + text_start(url, quoted_address_length) + "\")";
}

std::string Walk::why_not_exported(const ArcItem& item) {
  if (item.data == nullptr) return "an item without data";
  if (item.data->list) return "a folder nested deeper than " + std::to_string(max_open_depth + 1) + " levels";
  if (item.data->split_view) {
    return "a split view nested deeper than " + std::to_string(max_open_depth + 1) + " levels";
  }
  if (!item.data->other_kind.empty()) {
    return "an item of a kind not exported (\"" + std::string(item.data->other_kind) + "\")";
  }
  return "an item whose data names no kind";
}

void Walk::skip_all(const std::optional<Strings>& ids, std::string_view inside) {
  if (!ids) return;
  // Depth first through lists rather than ids, so the stack holds one entry per item expanded, however long
  // its list. What is counted and marked is the same in any order: every reference under the first reach of
  // each item.
  pending_.assign(1, *ids);
  while (!pending_.empty()) {
    Strings& list = pending_.back();
    if (list.empty()) {
      pending_.pop_back();
      continue;
    }
    const std::string_view id = list.front();
    list = list.subspan(1);
    const std::size_t index = find(id);
    leave_out([&] { return index == none ? "id " + std::string(id) : entry_of(items_[index]); },
              [&] { return std::string(inside); });
    if (index == none || !reach(index)) continue;
    if (const auto& grandchildren = items_[index].children_ids) pending_.push_back(*grandchildren);
  }
}

}  // namespace tavolin::import::arc
