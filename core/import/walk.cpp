#include "core/import/walk.h"

#include <algorithm>
#include <utility>

#include "core/support/ascii.h"
#include "core/support/siphash.h"

namespace tavolin::import::arc {

namespace {

// The text when it is present and not empty (an escape never stands for nothing).
std::optional<std::string> non_empty(const std::optional<json::CheckedString>& text) {
  if (!text || text->written.empty()) return std::nullopt;
  return json::unescaped(*text);
}

// A web address: longer than "http://" or "https://" and starting with it, ignoring ASCII case.
bool is_web_address(std::string_view url) {
  return (url.size() > 7 && tavolin::starts_with_ignoring_case(url, "http://")) ||
         (url.size() > 8 && tavolin::starts_with_ignoring_case(url, "https://"));
}

}  // namespace

Walk::Walk(const Records<ArcItem>& items, LeftOutList* told)
    : items_(items), seen_(items.size(), false), told_(told) {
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
  if (told_ == nullptr) return;
  // No more entries can be left out than there are references to follow (and a few sections beside them):
  // reserved at once, the list never holds the slack of its growth, which for millions of entries is as much
  // as the entries themselves.
  std::size_t references = 64;
  for (const ArcItem& item : items) references += item.children_ids ? item.children_ids->size() : 0;
  told_->entries.reserve(references);
  described_.assign(items.size(), 0);
}

std::size_t Walk::find(std::string_view id) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = tavolin::KeyedTextHash{}(id)&mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) return none;
    const std::size_t index = slots_[slot] - 1;
    if (items_[index].id == id) return index;
  }
}

// The frames a section or a folder is walked in; they are kept only for a preview, so an export pays nothing.
class Walk::InFrame {
 public:
  InFrame(Walk& walk, std::string_view name, PlaceOrigin origin) : walk_(walk) {
    if (walk_.told_ != nullptr) walk_.frames_.push_back(Frame{.name = name, .origin = origin, .place = 0});
  }
  InFrame(const InFrame&) = delete;
  InFrame& operator=(const InFrame&) = delete;
  ~InFrame() {
    if (walk_.told_ != nullptr) walk_.frames_.pop_back();
  }

 private:
  Walk& walk_;
};

std::uint32_t Walk::add_place(std::uint32_t parent, std::string_view name, PlaceOrigin origin) {
  if (told_ == nullptr) return 0;
  told_->places.push_back(boundary::PreviewPlace{.parent = parent, .name = std::string(name)});
  told_->origins.push_back(origin);
  return static_cast<std::uint32_t>(told_->places.size());
}

std::uint32_t Walk::place_here() {
  if (frames_.back().place != 0) return frames_.back().place;
  std::uint32_t parent = section_parent_;
  for (Frame& frame : frames_) {
    if (frame.place == 0) frame.place = add_place(parent, frame.name, frame.origin);
    parent = frame.place;
  }
  last_section_place_ = frames_.front().place;
  return parent;
}

std::uint32_t Walk::described(std::size_t index) {
  std::uint32_t& told = described_[index];
  if (told != 0) return told;
  const ArcItem& item = items_[index];
  const ArcTab* tab = item.data != nullptr && item.data->tab ? &*item.data->tab : nullptr;
  std::optional<std::string> title = non_empty(item.title);
  if (!title && tab != nullptr) title = non_empty(tab->saved_title);
  boundary::LeftOutItem description{
      .id = std::string(item.id),
      .title = std::move(title).value_or(""),
      .url = tab != nullptr && tab->saved_url ? json::unescaped(*tab->saved_url) : std::string(),
      .kind = std::string(item.data != nullptr ? item.data->other_kind : std::string_view())};
  told_->items.push_back(std::move(description));
  told = static_cast<std::uint32_t>(told_->items.size());
  return told;
}

void Walk::tell(std::uint32_t place, std::size_t index, std::string_view id, const Reason& why) {
  boundary::LeftOut entry{.place = place - 1, .item = 0, .idStart = 0, .idLength = 0, .reason = why};
  if (index != none) {
    entry.item = described(index);
  } else {
    // Positions in 32 bits, like every count: a document under the size limit holds far fewer bytes.
    entry.idStart = static_cast<std::uint32_t>(told_->unknown_ids.size());
    entry.idLength = static_cast<std::uint32_t>(id.size());
    told_->unknown_ids += id;
  }
  told_->entries.push_back(std::move(entry));
}

std::vector<file::Item> Walk::section(std::string_view container_id, const Where& where) {
  std::vector<file::Item> out;
  section_parent_ = where.parent;
  last_section_place_ = 0;
  std::optional<InFrame> around;
  if (where.parent == 0 && !where.outer.empty()) around.emplace(*this, where.outer, where.outer_origin);
  const InFrame in_section(*this, where.name, where.origin);
  const std::size_t container = find(container_id);
  if (container == none || !reach(container)) {
    leave_out(container, container_id,
              container == none ? Reason{boundary::left_out_reason::NoContainer{}}
                                : Reason{boundary::left_out_reason::ContainerTaken{}});
    return out;
  }
  children(items_[container], 0, out);
  return out;
}

void Walk::children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out) {
  namespace reason = boundary::left_out_reason;
  if (!parent.children_ids) return;
  for (const std::string_view id : *parent.children_ids) {
    const std::size_t index = find(id);
    if (index == none) {
      leave_out(none, id, reason::NoItem{});
      continue;
    }
    const ArcItem& item = items_[index];
    if (!reach(index)) {
      leave_out(index, id, reason::ListedAgain{});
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
        leave_out(index, id, url.empty() ? Reason{reason::NoAddress{}} : Reason{reason::NotWebAddress{}});
      }
      skip_all(index, reason::InsideTab{});
    } else if (item.data && item.data->list && openable) {
      file::Folder folder{non_empty(item.title), {}};
      {
        // The folder goes where the list ends now: what it holds goes into the folder, not beside it.
        const InFrame in_folder(
            *this, folder.title ? std::string_view(*folder.title) : "untitled folder",
            PlaceOrigin{.kind = PlaceOrigin::Kind::folder, .at = static_cast<std::uint32_t>(out.size())});
        children(item, depth + 1, folder.items);
      }
      out.push_back(file::Item{std::move(folder)});
    } else if (item.data && item.data->split_view && openable) {
      children(item, depth + 1, out);  // a split view's tabs take its place
    } else {
      leave_out(index, id, why_not_exported(item));
      skip_all(index, reason::InsideLeftOut{});
    }
  }
}

Walk::Reason Walk::why_not_exported(const ArcItem& item) {
  namespace reason = boundary::left_out_reason;
  if (item.data == nullptr) return reason::NoData{};
  if (item.data->list) return reason::FolderTooDeep{.levels = max_open_depth + 1};
  if (item.data->split_view) return reason::SplitViewTooDeep{.levels = max_open_depth + 1};
  if (!item.data->other_kind.empty()) return reason::NotExported{};
  return reason::NoKind{};
}

void Walk::skip_all(std::size_t parent, const Reason& why) {
  const auto& ids = items_[parent].children_ids;
  if (!ids || ids->empty()) return;
  // What an item left out held stands in a place named after it (told with that item), inside the place the
  // item stood in.
  const auto place_of = [&](std::size_t item, std::uint32_t enclosing) -> std::uint32_t {
    if (told_ == nullptr) return 0;
    const boundary::LeftOutItem& told = told_->items[described(item) - 1];
    const PlaceOrigin origin{.kind = PlaceOrigin::Kind::item, .at = 0};
    if (!told.title.empty()) return add_place(enclosing, told.title, origin);
    if (!told.url.empty()) return add_place(enclosing, told.url, origin);
    return add_place(enclosing, "id " + told.id, origin);
  };
  // Depth first through lists rather than ids, so the stack holds one entry per item expanded, however long
  // its list. What is counted and marked is the same in any order: every reference under the first reach of
  // each item.
  pending_.assign(1, Pending{.ids = *ids, .place = told_ != nullptr ? place_of(parent, place_here()) : 0});
  while (!pending_.empty()) {
    Pending& next = pending_.back();
    if (next.ids.empty()) {
      pending_.pop_back();
      continue;
    }
    const std::string_view id = next.ids.front();
    next.ids = next.ids.subspan(1);
    const std::uint32_t place = next.place;
    const std::size_t index = find(id);
    count_skipped();
    if (told_ != nullptr) tell(place, index, id, why);
    if (index == none || !reach(index)) continue;
    const auto& grandchildren = items_[index].children_ids;
    if (grandchildren && !grandchildren->empty()) {
      pending_.push_back(Pending{.ids = *grandchildren, .place = place_of(index, place)});
    }
  }
}

}  // namespace tavolin::import::arc
