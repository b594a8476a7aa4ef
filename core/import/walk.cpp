#include "core/import/walk.h"

#include <utility>

namespace tavolin_import::arc {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The item's own title when it has a non-empty one.
std::optional<std::string> given_title(const ArcItem& item) {
  if (item.title && !item.title->empty()) return std::string(*item.title);
  return std::nullopt;
}

// A web address: longer than "http://" or "https://" and starting with it, ignoring ASCII case.
bool is_web_address(std::string_view url) {
  return (url.size() > 7 && starts_with_ignoring_case(url, "http://")) ||
         (url.size() > 8 && starts_with_ignoring_case(url, "https://"));
}

}  // namespace

Walk::Walk(std::span<const ArcItem* const> items) {
  items_.reserve(items.size());
  seen_.reserve(items.size());
  for (const ArcItem* item : items) items_.try_emplace(item->id, item);
}

std::vector<file::Item> Walk::section(std::string_view container_id) {
  std::vector<file::Item> out;
  const bool first_time = reach(container_id);
  const auto container = items_.find(container_id);
  if (!first_time || container == items_.end()) {
    count_skipped();
    return out;
  }
  children(*container->second, 0, out);
  return out;
}

void Walk::children(const ArcItem& parent, std::uint32_t depth, std::vector<file::Item>& out) {
  if (!parent.children_ids) return;
  for (const std::string_view id : *parent.children_ids) {
    if (!reach(id)) {
      count_skipped();
      continue;
    }
    const auto found = items_.find(id);
    if (found == items_.end()) {
      count_skipped();
      continue;
    }
    const ArcItem& item = *found->second;
    const bool openable = depth <= max_open_depth;
    if (item.data && item.data->tab) {
      const ArcTab& tab = *item.data->tab;
      if (tab.saved_url && is_web_address(*tab.saved_url)) {
        std::string title = item.title && !item.title->empty() ? std::string(*item.title)
                            : tab.saved_title                  ? std::string(*tab.saved_title)
                                                               : std::string();
        out.push_back(file::Item{file::Tab{std::move(title), std::string(*tab.saved_url)}});
      } else {
        count_skipped();
      }
      skip_all(item.children_ids);
    } else if (item.data && item.data->list && openable) {
      file::Folder folder{given_title(item), {}};
      children(item, depth + 1, folder.items);
      out.push_back(file::Item{std::move(folder)});
    } else if (item.data && item.data->split_view && openable) {
      children(item, depth + 1, out);  // a split view's tabs take its place
    } else {
      count_skipped();
      skip_all(item.children_ids);
    }
  }
}

void Walk::skip_all(const std::optional<Strings>& ids) {
  if (!ids) return;
  pending_.assign(ids->begin(), ids->end());
  while (!pending_.empty()) {
    const std::string_view id = pending_.back();
    pending_.pop_back();
    count_skipped();
    if (!reach(id)) continue;
    const auto found = items_.find(id);
    if (found != items_.end() && found->second->children_ids) {
      const Strings grandchildren = *found->second->children_ids;
      pending_.insert(pending_.end(), grandchildren.begin(), grandchildren.end());
    }
  }
}

}  // namespace tavolin_import::arc
