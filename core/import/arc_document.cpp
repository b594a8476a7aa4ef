#include "core/import/arc_document.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include "core/json/reader.h"
#include "core/json/utf8.h"

namespace tavolin_import::arc {

namespace {

using json::Reader;
using json::Value;

// One read of the document: the reader, the arena that unescaped strings, id lists and item data go to, and a
// scratch list reused by every list of strings. Once the container the import reads is found, `keep` is
// cleared and the rest is only checked.
struct Context {
  Context(std::string_view document, std::pmr::memory_resource& strings_arena)
      : bytes(document), reader(document, strings_arena), arena(strings_arena) {}

  std::string_view bytes;
  Reader reader;
  std::pmr::memory_resource& arena;
  // Grows without copying what it holds, so a long list costs its strings once here and once in the arena.
  std::deque<std::string_view> scratch;
  bool keep = true;
};

// Marks a record member as read; a second occurrence in the same object fails.
class Members {
 public:
  [[nodiscard]] bool first(Reader& reader, unsigned bit) {
    if ((seen_ & bit) != 0) return reader.repeated_member();
    seen_ |= bit;
    return true;
  }

 private:
  unsigned seen_ = 0;
};

// The member's value into `slot`, unless it is null (absent).
template <class T, class ReadValue>
bool optional_member(Context& c, Members& members, unsigned bit, std::optional<T>& slot, ReadValue&& read) {
  if (!members.first(c.reader, bit)) return false;
  if (c.reader.null()) return true;
  return read(slot.emplace());
}

bool string_member(Context& c, Members& members, unsigned bit, std::optional<std::string_view>& slot) {
  return optional_member(c, members, bit, slot,
                         [&](std::string_view& text) { return c.reader.string(text); });
}

bool checked_string_member(Context& c, Members& members, unsigned bit,
                           std::optional<json::CheckedString>& slot) {
  return optional_member(c, members, bit, slot,
                         [&](json::CheckedString& text) { return c.reader.checked_string(text); });
}

bool value_member(Context& c, Members& members, unsigned bit, std::optional<Value>& slot) {
  return optional_member(c, members, bit, slot, [&](Value& value) { return c.reader.value(value); });
}

// A member kept only as "present and not null".
bool flag_member(Context& c, Members& members, unsigned bit, bool& flag) {
  if (!members.first(c.reader, bit)) return false;
  if (c.reader.null()) return true;
  flag = true;
  return c.reader.skip();
}

bool strings(Context& c, Strings& out) {
  c.scratch.clear();
  const bool ok = c.reader.array([&] {
    std::string_view text;
    if (!c.reader.string(text)) return false;
    if (c.keep) c.scratch.push_back(text);
    return true;
  });
  if (!ok) return false;
  if (c.scratch.empty()) {
    out = Strings();
    return true;
  }
  auto* copy = static_cast<std::string_view*>(
      c.arena.allocate(c.scratch.size() * sizeof(std::string_view), alignof(std::string_view)));
  std::uninitialized_copy(c.scratch.begin(), c.scratch.end(), copy);
  out = Strings(copy, c.scratch.size());
  c.scratch.clear();
  return true;
}

bool strings_member(Context& c, Members& members, unsigned bit, std::optional<Strings>& slot) {
  return optional_member(c, members, bit, slot, [&](Strings& list) { return strings(c, list); });
}

// A list of records in place and bare ids; the records are kept while the context keeps what it reads.
template <class T, class ReadRecord>
bool records_member(Context& c, Members& members, unsigned bit, std::optional<Records<T>>& slot,
                    ReadRecord&& read) {
  if (!members.first(c.reader, bit)) return false;
  if (c.reader.null()) return true;
  // In the arena, which lies on huge pages: a list of a hundred thousand records is written once, where small
  // pages would each cost a fault.
  Records<T>& list = slot.emplace(&c.arena);
  return c.reader.array([&] {
    const char next = c.reader.peek();
    if (next == '"') {
      std::string_view id;
      return c.reader.string(id);
    }
    if (next != '{') return c.reader.wrong_kind();
    if (c.keep) return read(list.emplace_back());
    T record;
    return read(record);
  });
}

bool tab(Context& c, ArcTab& out) {
  Members members;
  return c.reader.object([&](std::string_view name) {
    if (name == "savedURL") return checked_string_member(c, members, 1, out.saved_url);
    if (name == "savedTitle") return checked_string_member(c, members, 2, out.saved_title);
    return c.reader.skip();
  });
}

bool item_data(Context& c, ItemData& out) {
  Members members;
  return c.reader.object([&](std::string_view name) {
    if (name == "tab") return optional_member(c, members, 1, out.tab, [&](ArcTab& t) { return tab(c, t); });
    if (name == "list") return flag_member(c, members, 2, out.list);
    if (name == "splitView") return flag_member(c, members, 4, out.split_view);
    return c.reader.skip();
  });
}

bool item(Context& c, ArcItem& out) {
  Members members;
  std::optional<std::string_view> id;
  const bool ok = c.reader.object([&](std::string_view name) {
    if (name == "id") return string_member(c, members, 1, id);
    if (name == "title") return checked_string_member(c, members, 2, out.title);
    if (name == "childrenIds") return strings_member(c, members, 4, out.children_ids);
    if (name == "data") {
      if (!members.first(c.reader, 8)) return false;
      if (c.reader.null()) return true;
      ItemData data;
      if (!item_data(c, data)) return false;
      if (c.keep) {
        out.data = std::construct_at(
            static_cast<ItemData*>(c.arena.allocate(sizeof(ItemData), alignof(ItemData))), data);
      }
      return true;
    }
    return c.reader.skip();
  });
  if (!ok) return false;
  if (!id) return c.reader.missing_member();
  out.id = *id;
  return true;
}

// The text of the member when it is a non-empty string.
std::string_view non_empty_text(const Value& object, std::string_view key) {
  const Value* member = object.find(key);
  const auto* text = member == nullptr ? nullptr : member->get_if<std::string_view>();
  return text == nullptr ? std::string_view() : *text;
}

bool custom_info(Context& c, std::string_view& emoji) {
  Members members;
  return c.reader.object([&](std::string_view name) {
    if (name != "iconType") return c.reader.skip();
    std::optional<Value> icon;
    if (!value_member(c, members, 1, icon)) return false;
    if (icon) {
      emoji = non_empty_text(*icon, "emoji_v2");
      if (emoji.empty()) emoji = non_empty_text(*icon, "emoji");
    }
    return true;
  });
}

// containerIDs: label/id pairs, of which only the first "pinned" label's id is kept.
bool pinned_container(Context& c, std::optional<std::string_view>& pinned) {
  std::size_t index = 0;
  bool pinned_label = false;
  return c.reader.array([&] {
    std::string_view text;
    if (!c.reader.string(text)) return false;
    if (index++ % 2 == 0) {
      pinned_label = text == "pinned";
    } else if (pinned_label && !pinned) {
      pinned = text;
    }
    return true;
  });
}

// The text of a string just skipped (`raw`, quotes included, its syntax sound), or nothing when it is no
// text: ill-formed UTF-8 or an escape of half a surrogate pair, which a kept string would refuse.
std::optional<std::string_view> text_of_skipped_string(Context& c, std::string_view raw) {
  const std::string_view written = raw.substr(1, raw.size() - 2);
  std::string_view text = written;
  if (written.find('\\') != std::string_view::npos) {
    char* out = static_cast<char*>(c.arena.allocate(written.size(), 1));
    std::size_t first_lone = 0;
    text = std::string_view(out, json::unescape(written, out, first_lone));
    if (first_lone != std::string_view::npos) return std::nullopt;
  }
  if (json::first_invalid_utf8(text) != text.size()) return std::nullopt;
  return text;
}

// newContainerIDs, where Arc on Windows names a space's sections: marker objects ({"pinned": {}},
// {"unpinned": {...}}), each followed by its section's container id. The first marker with a member "pinned"
// names the pinned container with the string after it. Until this was read, the member was skipped whatever
// it held, so whatever else it holds names nothing and is only checked as JSON, never refused: a value that
// is not an array, elements of other kinds, a first pinned marker followed by anything but a string (or by a
// string that is no text: no item could carry that id).
bool marked_pinned_container(Context& c, std::optional<std::string_view>& pinned) {
  if (c.reader.peek() != '[') return c.reader.skip();
  enum class Seen { nothing, pinned_marker, done } seen = Seen::nothing;
  return c.reader.array([&] {
    const char next = c.reader.peek();
    if (seen == Seen::pinned_marker) {
      seen = Seen::done;
      const std::size_t start = c.reader.position();
      if (!c.reader.skip()) return false;
      if (next == '"') pinned = text_of_skipped_string(c, c.bytes.substr(start, c.reader.position() - start));
      return true;
    }
    if (seen == Seen::done || next != '{') return c.reader.skip();
    return c.reader.object([&](std::string_view name) {
      if (name == "pinned") seen = Seen::pinned_marker;
      return c.reader.skip();
    });
  });
}

bool space(Context& c, ArcSpace& out, profiles::ProfileNumbers& profiles) {
  Members members;
  std::optional<std::string_view> title;
  std::optional<Value> profile;
  // Not a record member: written twice, the later one counts, as in any value read whole.
  std::optional<std::string_view> marked_pinned;
  const bool ok = c.reader.object([&](std::string_view name) {
    if (name == "title") return string_member(c, members, 1, title);
    if (name == "containerIDs") {
      if (!members.first(c.reader, 2)) return false;
      return c.reader.null() || pinned_container(c, out.pinned_container);
    }
    if (name == "newContainerIDs") {
      marked_pinned.reset();
      return marked_pinned_container(c, marked_pinned);
    }
    if (name == "customInfo") {
      if (!members.first(c.reader, 4)) return false;
      return c.reader.null() || custom_info(c, out.emoji);
    }
    if (name == "profile") return value_member(c, members, 8, profile);
    return c.reader.skip();
  });
  if (!ok) return false;
  // A space whose containerIDs names no pinned section (Arc on Windows writes none) takes it from
  // newContainerIDs.
  if (!out.pinned_container) out.pinned_container = marked_pinned;
  if (title) out.title = *title;
  if (c.keep) out.profile = profiles.number(profile);
  return true;
}

bool container(Context& c, Container& out) {
  Members members;
  return c.reader.object([&](std::string_view name) {
    if (name == "spaces") {
      return records_member<ArcSpace>(c, members, 1, out.spaces,
                                      [&](ArcSpace& s) { return space(c, s, out.profile_numbers); });
    }
    if (name == "items") {
      return records_member<ArcItem>(c, members, 2, out.items, [&](ArcItem& i) { return item(c, i); });
    }
    if (name == "topAppsContainerIDs") return value_member(c, members, 4, out.top_apps_container_ids);
    return c.reader.skip();
  });
}

bool sidebar(Context& c, Sidebar& out) {
  Members members;
  const bool ok = c.reader.object([&](std::string_view name) {
    if (name != "containers") return c.reader.skip();
    if (!members.first(c.reader, 1)) return false;
    if (c.reader.null()) return true;
    return c.reader.array([&] {
      Container candidate;
      if (!container(c, candidate)) return false;
      if (c.keep && candidate.spaces && candidate.items) {
        out.container = std::move(candidate);
        c.keep = false;
      }
      return true;
    });
  });
  c.keep = true;
  return ok;
}

// The top object, reading the head's members, the root's, or both.
bool document(Context& c, Head* head, Root* root) {
  Members members;
  const bool ok = c.reader.object([&](std::string_view name) {
    if (head != nullptr && name == "version") return value_member(c, members, 1, head->version);
    if (root != nullptr && name == "sidebar") {
      return optional_member(c, members, 2, root->sidebar, [&](Sidebar& s) { return sidebar(c, s); });
    }
    return c.reader.skip();
  });
  return ok && c.reader.end();
}

}  // namespace

tavolin::Result<Head, json::Failure> read_head(std::string_view bytes, std::pmr::memory_resource& arena) {
  Context c(bytes, arena);
  Head head;
  if (document(c, &head, nullptr)) return head;
  const json::Failure failure = c.reader.failure();
  if (failure.kind == json::FailureKind::syntax) return failure;
  // A document that is not JSON is reported as such, whatever shape fault comes before its syntax fault: the
  // head read stopped at the shape fault, so the rest of the document is checked now.
  Reader syntax(bytes, arena);
  if (!syntax.skip() || !syntax.end()) return syntax.failure();
  return failure;
}

tavolin::Result<Root, json::Failure> read_root(std::string_view bytes, std::pmr::memory_resource& arena) {
  Context c(bytes, arena);
  Root root;
  if (!document(c, nullptr, &root)) return c.reader.failure();
  return root;
}

tavolin::Result<Document, json::Failure> read_document(std::string_view bytes,
                                                       std::pmr::memory_resource& arena) {
  Context c(bytes, arena);
  Document both;
  if (!document(c, &both.head, &both.root)) return c.reader.failure();
  return both;
}

}  // namespace tavolin_import::arc
