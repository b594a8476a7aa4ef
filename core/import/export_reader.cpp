/*
 * Reads an export in one descent that fills the model as the reader moves over the bytes and stops
 * at the first refusal. Each record has a static table of members whose callbacks read texts,
 * numbers or lists, and the lists call back into the record functions, so folders nest by
 * recursion through one item function. Rules that span several members are checked once their
 * record has closed. The position and the failure live in the shared reader, so the refusal text
 * is put together only after the descent has ended.
 */
#include "core/import/export_reader.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/json/failure.h"
#include "core/json/reader.h"
#include "core/json/record.h"

namespace tavolin::import::file {

namespace {

using json::Reader;

// One strict read of an export file, in one pass. Every reading function returns false on a refusal; the
// innermost one names what was wrong to the reader (Reader::name_failure), so the outer ones only pass the
// refusal on.
class ExportReading {
 public:
  explicit ExportReading(std::string_view bytes) : reader_(bytes, arena_) {}

  tavolin::Result<SidebarFile, ExportRefusal> read() {
    // The model starts with the only format and version that are accepted, so top checks those two
    // members without storing them.
    SidebarFile file("", {}, {});
    if (top(file) && reader_.end()) return file;
    return refusal();
  }

 private:
  template <class Out>
  using Field = json::Field<ExportReading, Out>;

  // A member of an export record: null is a value of the wrong kind there, as no member may be null.
  template <class Out>
  static constexpr Field<Out> member(std::string_view name, bool (*read)(ExportReading&, Out&),
                                     std::string_view misfit, std::string_view missing = {}) {
    // An empty missing text is what makes a member optional. Null goes to the read function like
    // any other value, so a null name is refused as "name isn't a text" and not taken as absent.
    return {.name = name,
            .read = read,
            .presence = missing.empty() ? json::Presence::optional : json::Presence::required,
            .null = json::Null::read,
            .misfit = misfit,
            .missing = missing};
  }

  // The record at the cursor; a refusal is named for the rule of the table it broke, else as `not_an_object`.
  template <class Out, std::size_t N>
  bool record(const Field<Out> (&fields)[N], std::string_view not_an_object, Out& out) {
    json::RecordFault fault;
    if (json::read_record(reader_, *this, fields, out, &fault)) return true;
    // Looked up before the rule is known, so fault.field must be a valid index even when the rule
    // is none.
    const Field<Out>& field = fields[fault.field];
    switch (fault.rule) {
      case json::RecordFault::Rule::repeated:
        reader_.name_failure(std::string(field.name) + " is repeated");
        break;
      case json::RecordFault::Rule::missing:
        reader_.name_failure(std::string(field.missing));
        break;
      // The member's own function has had its chance to name the fault by now: version 2 is
      // already named "version 2 isn't supported", and this more general text must not replace it.
      case json::RecordFault::Rule::value:
        reader_.name_failure(std::string(field.misfit));
        break;
      case json::RecordFault::Rule::none:
        break;
    }
    // Offered after every case, so it holds only where nothing more specific was named. This
    // depends on the reader keeping the first name it is given.
    reader_.name_failure(std::string(not_an_object));
    return false;
  }

  // The callbacks capture nothing, which lets them convert to plain function pointers and the
  // table be a constant; whatever they need comes through the reading object and the record.
  bool top(SidebarFile& out) {
    static constexpr Field<SidebarFile> fields[] = {
        member<SidebarFile>(
            "format", [](ExportReading& r, SidebarFile&) { return r.format(); },
            "not a tavolin-sidebar file: format isn't a text",
            "not a tavolin-sidebar file: it has no format"),
        member<SidebarFile>(
            "version", [](ExportReading& r, SidebarFile&) { return r.version(); },
            "version isn't a whole number", "the file has no version"),
        member<SidebarFile>(
            "source", [](ExportReading& r, SidebarFile& f) { return r.text(f.source); },
            "source isn't a text", "the file has no source"),
        member<SidebarFile>(
            "spaces",
            [](ExportReading& r, SidebarFile& f) { return r.list(f.spaces, &ExportReading::space); },
            "spaces isn't a list", "the file has no spaces"),
        member<SidebarFile>(
            "favorites",
            [](ExportReading& r, SidebarFile& f) {
              return r.list(f.favorites, &ExportReading::favorite_group);
            },
            "favorites isn't a list", "the file has no favorites"),
    };
    return record(fields, "not a tavolin-sidebar file: it isn't an object", out);
  }

  bool format() {
    // Taken before the read, which moves the cursor past the value; a wrong tag is then reported
    // at its first byte.
    const std::size_t at = value_start();
    std::string_view tag;
    if (!reader_.string(tag)) return false;
    if (tag != SidebarFile::format_tag)
      return refuse("not a tavolin-sidebar file: its format isn't \"tavolin-sidebar\"", at);
    return true;
  }

  // Reads a value of any kind and then narrows it. Only the unsigned alternative of a number
  // passes, so "1", -1 and 1.0 are all refused as not whole, while 2 gets the text that it isn't
  // supported.
  bool version() {
    const std::size_t at = value_start();
    json::Value value;
    if (!reader_.value(value)) return false;
    const auto* number = value.get_if<json::Number>();
    const auto* whole = number != nullptr ? std::get_if<std::uint64_t>(number) : nullptr;
    if (whole == nullptr) return refuse("version isn't a whole number", at);
    if (*whole != SidebarFile::format_version) {
      return refuse("version " + std::to_string(*whole) + " isn't supported", at);
    }
    return true;
  }

  // The optional texts are emplaced before they are read, so a name written as "" stays present
  // and empty, distinct from a space without one.
  bool space(Space& out) {
    static constexpr Field<Space> fields[] = {
        member<Space>(
            "name", [](ExportReading& r, Space& s) { return r.text(s.name.emplace()); }, "name isn't a text"),
        member<Space>(
            "emoji", [](ExportReading& r, Space& s) { return r.text(s.emoji.emplace()); },
            "emoji isn't a text"),
        member<Space>(
            "profile", [](ExportReading& r, Space& s) { return r.profile(s.profile); }, profile_misfit,
            "a space has no profile"),
        member<Space>(
            "pinned", [](ExportReading& r, Space& s) { return r.list(s.pinned, &ExportReading::item); },
            "pinned isn't a list", "a space has no pinned"),
    };
    return record(fields, "a space isn't an object", out);
  }

  // Carries the offset of the profile value beside the group, because a second group for a profile
  // is detected only after the record has closed and the cursor has left that value.
  struct GroupReading {
    FavoriteGroup& out;
    std::size_t profile_at = 0;
  };

  bool favorite_group(FavoriteGroup& out) {
    static constexpr Field<GroupReading> fields[] = {
        member<GroupReading>(
            "profile",
            [](ExportReading& r, GroupReading& g) {
              g.profile_at = r.value_start();
              return r.profile(g.out.profile);
            },
            profile_misfit, "a favourites group has no profile"),
        member<GroupReading>(
            "items",
            [](ExportReading& r, GroupReading& g) { return r.list(g.out.items, &ExportReading::item); },
            "items isn't a list", "a favourites group has no items"),
    };
    GroupReading reading{out};
    if (!record(fields, "a favourites group isn't an object", reading)) return false;
    // Runs after the whole record, so a fault inside the group is reported ahead of a repeated
    // profile. With two groups for profile 3, the second insert fails and the refusal points at
    // the second group's profile.
    if (!group_profiles_.insert(out.profile).second) {
      return refuse("profile " + std::to_string(out.profile) + " has a second favourites group",
                    reading.profile_at);
    }
    return true;
  }

  // Gathers whatever members an item has, since JSON members may come in any order and url or
  // items can precede the type that decides whether they belong.
  struct ItemReading {
    enum class Kind { tab, folder };
    std::optional<Kind> kind;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<std::vector<Item>> items;
  };

  bool item(Item& out) {
    using Kind = ItemReading::Kind;
    static constexpr Field<ItemReading> fields[] = {
        member<ItemReading>(
            "type", [](ExportReading& r, ItemReading& i) { return r.item_type(i.kind); }, "type isn't a text",
            "an item has no type"),
        member<ItemReading>(
            "title", [](ExportReading& r, ItemReading& i) { return r.text(i.title.emplace()); },
            "title isn't a text"),
        member<ItemReading>(
            "url", [](ExportReading& r, ItemReading& i) { return r.text(i.url.emplace()); },
            "url isn't a text"),
        member<ItemReading>(
            "items",
            [](ExportReading& r, ItemReading& i) { return r.list(i.items.emplace(), &ExportReading::item); },
            "items isn't a list"),
    };
    ItemReading reading;
    if (!record(fields, "an item isn't an object", reading)) return false;
    // The dereference holds because type is a required member and item_type sets the kind on each
    // path that succeeds.
    if (*reading.kind == Kind::tab) {
      // Only absence counts in these checks: a tab with an empty title passes, while a tab with an
      // empty items list is still refused.
      if (!reading.title) return missing("a tab has no title");
      if (!reading.url) return missing("a tab has no url");
      if (reading.items) return missing("a tab has items");
      out.kind = Tab{std::move(*reading.title), std::move(*reading.url)};
      return true;
    }
    if (!reading.items) return missing("a folder has no items");
    if (reading.url) return missing("a folder has a url");
    // The title moves over as an optional, so a folder without one is accepted and stays untitled.
    out.kind = Folder{std::move(reading.title), std::move(*reading.items)};
    return true;
  }

  bool item_type(std::optional<ItemReading::Kind>& kind) {
    const std::size_t at = value_start();
    std::string_view type;
    if (!reader_.string(type)) return false;
    if (type == "tab") {
      kind = ItemReading::Kind::tab;
    } else if (type == "folder") {
      kind = ItemReading::Kind::folder;
    } else {
      // Reached only by a text that is neither word; a value that is no text has failed above and
      // takes the misfit of the table.
      return refuse("type isn't \"tab\" or \"folder\"", at);
    }
    return true;
  }

  template <class T>
  bool list(std::vector<T>& out, bool (ExportReading::*element)(T&)) {
    // Each element is built in place at the end of the list. The reference stays valid during
    // recursion because a nested folder fills a vector of its own. A failed element stays behind
    // half filled, but the refusal discards the whole model.
    return reader_.array([&] { return (this->*element)(out.emplace_back()); });
  }

  bool text(std::string& out) {
    std::string_view value;
    if (!reader_.string(value)) return false;
    // Copied because the view may point into the input or the arena, and the model must outlive
    // both.
    out.assign(value);
    return true;
  }

  // Shared by the tables and the range check, so a wrong kind and a number too large read the
  // same.
  static constexpr std::string_view profile_misfit = "profile isn't a whole number from 0 to 4294967295";

  bool profile(std::uint32_t& out) {
    const std::size_t at = value_start();
    json::Value value;
    if (!reader_.value(value)) return false;
    const auto* number = value.get_if<json::Number>();
    const auto* whole = number != nullptr ? std::get_if<std::uint64_t>(number) : nullptr;
    // Compared at 64 bits before the cast: 4294967295 passes and 4294967296 is refused, where
    // narrowing first would turn it into 0.
    if (whole == nullptr || *whole > UINT32_MAX) return refuse(std::string(profile_misfit), at);
    out = static_cast<std::uint32_t>(*whole);
    return true;
  }

  // The offset of the next value's first byte.
  std::size_t value_start() {
    // Called for its effect on the cursor alone; the position is read only afterwards.
    reader_.peek();
    return reader_.position();
  }

  // Serves for a member that must not be there as well as for an absent one. The failure is
  // recorded before it is named, and the reader's result becomes the caller's.
  bool missing(std::string what) {
    const bool read = reader_.missing_member();
    reader_.name_failure(std::move(what));
    return read;
  }
  // A value read whole and found wanting: refused at its first byte, `at`.
  bool refuse(std::string what, std::size_t at) {
    const bool read = reader_.refuse_value(at);
    reader_.name_failure(std::move(what));
    return read;
  }

  // A syntax fault anywhere is the refusal, ahead of an earlier fault of shape (the rest is checked in the
  // same pass), for the reason the Arc document's head view ranks them so (`Outcome` in arc_document.cpp).
  ExportRefusal refusal() {
    // The failure and its name are copied first, because carrying on with the same reader can
    // replace them.
    json::Failure failure = reader_.failure();
    const std::string what = reader_.failure_name();
    // After a shape fault the reader resumes and goes on to the end. If that fails, the later
    // failure takes over; if it succeeds, the first fault stands with its name.
    if (failure.kind == json::FailureKind::shape && (!reader_.recover(0) || !reader_.end())) {
      failure = reader_.failure();
    }
    const std::string where =
        " (line " + std::to_string(failure.line) + ", column " + std::to_string(failure.column) + ")";
    // The enclosing records offer their names on a syntax fault too, so the name is dropped here
    // and only the position is kept.
    if (failure.kind == json::FailureKind::syntax) return ExportRefusal{"not JSON" + where};
    return ExportRefusal{what + where};
  }

  // Declared before the reader that uses it, so it is constructed first and destroyed last.
  std::pmr::monotonic_buffer_resource arena_;
  Reader reader_;
  // Profiles of the favourites groups accepted so far, across the whole file.
  std::set<std::uint32_t> group_profiles_;
};

}  // namespace

// The reading object ends with this statement; the result owns its strings and needs neither the
// arena nor the bytes.
tavolin::Result<SidebarFile, ExportRefusal> read_export(std::string_view bytes) {
  return ExportReading(bytes).read();
}

}  // namespace tavolin::import::file
