#include "core/import/arc_document.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include "core/json/reader.h"
#include "core/json/record.h"
#include "core/json/well_formed_utf8.h"

namespace tavolin::import::arc {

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

template <class Out>
using Field = json::Field<Context, Out>;

template <class Out, std::size_t N>
bool record(Context& c, const Field<Out> (&fields)[N], Out& out) {
  return json::read_record(c.reader, c, fields, out);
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

// A list of records in place and bare ids; the records are kept while the context keeps what it reads.
template <class T, class ReadRecord>
bool records(Context& c, std::optional<Records<T>>& slot, ReadRecord&& read) {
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

constexpr Field<ArcTab> tab_fields[] = {
    {.name = "savedURL",
     .read = [](Context& c, ArcTab& out) { return c.reader.checked_string(out.saved_url.emplace()); }},
    {.name = "savedTitle",
     .read = [](Context& c, ArcTab& out) { return c.reader.checked_string(out.saved_title.emplace()); }},
};

// `list` and `splitView` are kept only as "present and not null", whatever they hold.
constexpr Field<ItemData> item_data_fields[] = {
    {.name = "tab",
     .read = [](Context& c, ItemData& out) { return record(c, tab_fields, out.tab.emplace()); }},
    {.name = "list",
     .read =
         [](Context& c, ItemData& out) {
           out.list = true;
           return c.reader.skip();
         }},
    {.name = "splitView",
     .read =
         [](Context& c, ItemData& out) {
           out.split_view = true;
           return c.reader.skip();
         }},
};

void note_other_kind(Context&, ItemData& data, std::string_view name) {
  if (data.other_kind.empty()) data.other_kind = name;
}

constexpr Field<ArcItem> item_fields[] = {
    {.name = "id",
     .read = [](Context& c, ArcItem& out) { return c.reader.string(out.id); },
     .presence = json::Presence::required},
    {.name = "title",
     .read = [](Context& c, ArcItem& out) { return c.reader.checked_string(out.title.emplace()); }},
    {.name = "childrenIds",
     .read = [](Context& c, ArcItem& out) { return strings(c, out.children_ids.emplace()); }},
    {.name = "data",
     .read =
         [](Context& c, ArcItem& out) {
           ItemData data;
           if (!json::read_record(c.reader, c, item_data_fields, data, nullptr, note_other_kind))
             return false;
           if (c.keep) {
             out.data = std::construct_at(
                 static_cast<ItemData*>(c.arena.allocate(sizeof(ItemData), alignof(ItemData))), data);
           }
           return true;
         }},
};

// The text of the member when it is a non-empty string.
std::string_view non_empty_text(const Value& object, std::string_view key) {
  const Value* member = object.find(key);
  const auto* text = member == nullptr ? nullptr : member->get_if<std::string_view>();
  return text == nullptr ? std::string_view() : *text;
}

// customInfo.iconType's "emoji_v2", else its "emoji", when either is a non-empty text.
constexpr Field<std::string_view> custom_info_fields[] = {
    {.name = "iconType",
     .read =
         [](Context& c, std::string_view& emoji) {
           Value icon;
           if (!c.reader.value(icon)) return false;
           emoji = non_empty_text(icon, "emoji_v2");
           if (emoji.empty()) emoji = non_empty_text(icon, "emoji");
           return true;
         }},
};

// A space's two sections, as containerIDs or newContainerIDs name them.
struct Sections {
  std::optional<std::string_view> pinned;
  std::optional<std::string_view> unpinned;

  // The section a label or marker member names, or null.
  std::optional<std::string_view>* named(std::string_view label) {
    if (label == "pinned") return &pinned;
    if (label == "unpinned") return &unpinned;
    return nullptr;
  }
};

// containerIDs: label/id pairs, of which only the first "pinned" and "unpinned" labels' ids are kept.
bool labelled_sections(Context& c, Sections& sections) {
  std::size_t index = 0;
  std::optional<std::string_view>* labelled = nullptr;
  return c.reader.array([&] {
    std::string_view text;
    if (!c.reader.string(text)) return false;
    if (index++ % 2 == 0) {
      labelled = sections.named(text);
    } else if (labelled != nullptr && !*labelled) {
      *labelled = text;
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
// names the pinned container with the element after it, and the first with a member "unpinned" the unpinned
// one. Until this was read, the member was skipped whatever it held, so whatever else it holds names nothing
// and is only checked as JSON, never refused: a value that is not an array, elements of other kinds, a marker
// followed by anything but a string (or by a string that is no text: no item could carry that id).
bool marked_sections(Context& c, Sections& sections) {
  if (c.reader.peek() != '[') return c.reader.skip();
  bool pinned_marked = false;    // a pinned marker was met: the pinned section is decided
  bool unpinned_marked = false;  // likewise the unpinned one
  std::optional<std::string_view>* awaiting[2] = {nullptr, nullptr};  // what the next element names
  return c.reader.array([&] {
    const char next = c.reader.peek();
    // The element after a pinned marker is taken whatever it is, as it always was; after an unpinned marker
    // alone, a marker object is read as a marker.
    if (awaiting[0] != nullptr || (awaiting[1] != nullptr && next != '{')) {
      const std::size_t start = c.reader.position();
      if (!c.reader.skip()) return false;
      if (next == '"') {
        const auto text = text_of_skipped_string(c, c.bytes.substr(start, c.reader.position() - start));
        for (auto* section : awaiting) {
          if (section != nullptr) *section = text;
        }
      }
      awaiting[0] = awaiting[1] = nullptr;
      return true;
    }
    awaiting[1] = nullptr;
    if (next != '{' || (pinned_marked && unpinned_marked)) return c.reader.skip();
    return c.reader.object([&](std::string_view name) {
      if (name == "pinned" && !pinned_marked) {
        pinned_marked = true;
        awaiting[0] = &sections.pinned;
      } else if (name == "unpinned" && !unpinned_marked) {
        unpinned_marked = true;
        awaiting[1] = &sections.unpinned;
      }
      return c.reader.skip();
    });
  });
}

// A space as it is read: the record and what is worked out from its members once all are read.
struct SpaceReading {
  ArcSpace& out;
  Sections labelled;
  Sections marked;
  std::optional<Value> profile;
};

constexpr Field<SpaceReading> space_fields[] = {
    {.name = "title", .read = [](Context& c, SpaceReading& s) { return c.reader.string(s.out.title); }},
    {.name = "containerIDs",
     .read = [](Context& c, SpaceReading& s) { return labelled_sections(c, s.labelled); }},
    // Not a member of the record as the others are: whatever it holds is only checked as JSON.
    {.name = "newContainerIDs",
     .read =
         [](Context& c, SpaceReading& s) {
           s.marked = {};
           return marked_sections(c, s.marked);
         },
     .null = json::Null::read,
     .repeats = json::Repeats::later_counts},
    {.name = "customInfo",
     .read = [](Context& c, SpaceReading& s) { return record(c, custom_info_fields, s.out.emoji); }},
    {.name = "profile",
     .read = [](Context& c, SpaceReading& s) { return c.reader.value(s.profile.emplace()); }},
};

bool space(Context& c, ArcSpace& out, profiles::ProfileNumbers& profiles) {
  SpaceReading reading{out, {}, {}, std::nullopt};
  if (!record(c, space_fields, reading)) return false;
  // A section containerIDs does not name (Arc on Windows names none there) is taken from newContainerIDs.
  out.pinned_container = reading.labelled.pinned ? reading.labelled.pinned : reading.marked.pinned;
  out.unpinned_container = reading.labelled.unpinned ? reading.labelled.unpinned : reading.marked.unpinned;
  if (c.keep) out.profile = profiles.number(reading.profile);
  return true;
}

constexpr Field<Container> container_fields[] = {
    {.name = "spaces",
     .read =
         [](Context& c, Container& out) {
           return records(c, out.spaces, [&](ArcSpace& s) { return space(c, s, out.profile_numbers); });
         }},
    {.name = "items",
     .read =
         [](Context& c, Container& out) {
           return records(c, out.items, [&](ArcItem& i) { return record(c, item_fields, i); });
         }},
    {.name = "topAppsContainerIDs",
     .read = [](Context& c, Container& out) { return c.reader.value(out.top_apps_container_ids.emplace()); }},
};

// The first container with both lists is kept; the others are read and checked, and dropped.
constexpr Field<Sidebar> sidebar_fields[] = {
    {.name = "containers",
     .read =
         [](Context& c, Sidebar& out) {
           return c.reader.array([&] {
             Container candidate;
             if (!record(c, container_fields, candidate)) return false;
             if (c.keep && candidate.spaces && candidate.items) {
               out.container = std::move(candidate);
               c.keep = false;
             }
             return true;
           });
         }},
};

// One view of the document, read from the members of the top object it names: a fault met there is the
// view's own, and the reading goes on past it, as the other view and the syntax of the rest still count.
struct View {
  bool reading;  // asked for, and no fault met yet
  bool seen = false;
  std::optional<json::Failure> fault;
};

// The view's member of the top object, `field`, into `out`.
template <class Out>
bool view_member(Context& c, View& view, const Field<Out>& field, Out& out) {
  if (!view.reading) return c.reader.skip();
  bool ok = true;
  if (view.seen) {
    ok = c.reader.repeated_member();
  } else {
    view.seen = true;
    ok = c.reader.null() || field.read(c, out);
  }
  if (ok) return true;
  view.fault = c.reader.failure();
  view.reading = false;
  return c.reader.recover(1);  // false when the rest is no JSON: a fault of the document
}

constexpr Field<Head> version_field = {
    .name = "version", .read = [](Context& c, Head& out) { return c.reader.value(out.version.emplace()); }};
constexpr Field<Root> sidebar_field = {.name = "sidebar", .read = [](Context& c, Root& out) {
                                         const bool ok = record(c, sidebar_fields, out.sidebar.emplace());
                                         c.keep = true;
                                         return ok;
                                       }};

// Each view's outcome from one pass over the document, and the one place that ranks a view's faults when
// there are several.
//
// A fault of one view does not end the pass: past it, the view's member is checked only as a skipped value
// would be (recover()), and reading goes on for the other view and for the syntax of the rest. So by the end
// of the pass every view knows its first fault and whether the document is JSON at all.
//
// The head view puts a syntax fault anywhere in the document ahead of its own first shape fault. The import
// checks the head first (then the version gate, then the root), so the head's outcome is the one that says
// whether the document is JSON: a document that is not JSON is refused as "not JSON" at its syntax fault,
// whatever misfit comes before it, as the export-file reader refuses one too. A broken file is then named as
// broken, never as a sidebar of another form.
//
// The root view reports the first fault it meets. It is reported only when the head and the gate accepted,
// which means the document is JSON, so what is left to rank are the root's own faults: misfits, and the
// faults only a kept value has (ill-formed UTF-8, the escape of half a surrogate pair, a number too large).
// Of those the pass can know only the first: past it the root is checked as skip() checks, which does not
// look for the faults of kept values, so a later one is never seen and the first met is the only ranking one
// pass gives.
struct Outcome {
  View head;
  View root;
  // The first fault that makes the document no JSON: it ends the pass.
  std::optional<json::Failure> not_json;

  std::optional<json::Failure> head_failure() const {
    if (head.fault && head.fault->kind == json::FailureKind::syntax) return head.fault;
    return not_json ? not_json : head.fault;
  }
  std::optional<json::Failure> root_failure() const { return root.fault ? root.fault : not_json; }
};

Outcome read_views(Context& c, Head& head, Root& root, bool read_head, bool read_root) {
  Outcome outcome{View{read_head, false, std::nullopt}, View{read_root, false, std::nullopt}, std::nullopt};
  const bool ok = c.reader.object([&](std::string_view name) {
    if (name == version_field.name) return view_member(c, outcome.head, version_field, head);
    if (name == sidebar_field.name) return view_member(c, outcome.root, sidebar_field, root);
    return c.reader.skip();
  });
  if (!ok) {
    const json::Failure fault = c.reader.failure();
    if (!c.reader.recover(0)) {
      outcome.not_json = c.reader.failure();
      return outcome;
    }
    // The document is no object: neither view finds its member.
    for (View* view : {&outcome.head, &outcome.root}) {
      if (view->reading) view->fault = fault;
    }
  }
  if (!c.reader.end()) outcome.not_json = c.reader.failure();
  return outcome;
}

}  // namespace

Views read_document(std::string_view bytes, std::pmr::memory_resource& arena, ViewsRead which) {
  Context c(bytes, arena);
  Head head;
  Root root;
  const Outcome outcome = read_views(c, head, root, which != ViewsRead::root, which != ViewsRead::head);
  auto head_failure = outcome.head_failure();
  auto root_failure = outcome.root_failure();
  return Views{head_failure ? tavolin::Result<Head, json::Failure>(*head_failure) : std::move(head),
               root_failure ? tavolin::Result<Root, json::Failure>(*root_failure) : std::move(root)};
}

}  // namespace tavolin::import::arc
