// Fuzzes the import: Arc's sidebar bytes in, the export model or one fixed refusal out. Not crashing is the
// least of it; every input must also keep what callers rely on:
// - a refusal is one of the fixed texts, and a position in it lies inside the input;
// - the same bytes give the same answer twice, and whitespace after a document never changes an answer that
//   has no position in it;
// - syntax is judged before anything else: what the reader's skip() refuses is "not JSON", no later than
//   where skip() stopped; the one-pass read of both views succeeds exactly when the two separate reads do;
// - "not JSON" agrees with simdjson unless the document nests deeper than the reader allows, and whatever
//   got past the syntax check is JSON to simdjson too, bar what skipped members may hold unchecked;
// - an export is written for every success, is the canonical layout of a sound export file, reads back as
//   JSON with both readers, and holds exactly the counts the import reported;
// - wherever simdjson can read the document, parse reaches the verdict of a plain second import written over
//   simdjson's tree (reference_import.h): the same refusal, or the same export bytes and the same five
//   counts;
// - a preview with the unpinned sections asks for more and may change nothing of the export: the same bytes
//   and counts as without it, and the unpinned sections the same as when no preview is asked for;
// - the list a preview gives is what the front ends render, and they index it without checking: one entry
//   for every count of skipped, every place, parent, item and id range inside the list, a parent before its
//   child, sections at the top and everything else inside one, and no reason that contradicts whether an
//   item stands behind the entry;
// - it says nothing twice and nothing idle: no item told twice, an unknown id never one an item has, every
//   item an entry's or the name of a place, every place holding an entry or enclosing one (bar the place of
//   a space made for its unpinned section, which may hold none);
// - the list's texts hold at most twice the input's bytes (each text of the document copied at most twice),
//   so a document with an item listed a million times cannot make a preview of gigabytes;
// - the same bytes give the same list twice.

#include "fuzz/differential.h"
#include "fuzz/export_check.h"
#include "fuzz/reference_import.h"
#include "tests/support/arc_views_alone.h"

#include "core/import/arc_document.h"
#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "core/json/failure.h"
#include "core/json/reader.h"
#include "core/json/value.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <variant>
#include <vector>

namespace {

namespace arc = tavolin::import::arc;
namespace json = tavolin::json;

[[noreturn]] void fault(std::string_view what) {
  std::fprintf(stderr, "fuzz_parse: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void require(bool holds, std::string_view what) {
  if (!holds) fault(what);
}

// Decimal digits without a superfluous leading zero.
std::optional<std::size_t> decimal(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The failure in a "not JSON (line L, column C)" or "unexpected shape (line L, column C)" text.
std::optional<json::Failure> positional(std::string_view text) {
  json::FailureKind kind{};
  if (text.starts_with("not JSON (line ")) {
    kind = json::FailureKind::syntax;
    text.remove_prefix(std::string_view("not JSON (line ").size());
  } else if (text.starts_with("unexpected shape (line ")) {
    kind = json::FailureKind::shape;
    text.remove_prefix(std::string_view("unexpected shape (line ").size());
  } else {
    return std::nullopt;
  }
  const std::size_t comma = text.find(", column ");
  if (comma == std::string_view::npos || !text.ends_with(')')) return std::nullopt;
  const auto line = decimal(text.substr(0, comma));
  const std::string_view rest = text.substr(comma + std::string_view(", column ").size());
  const auto column = decimal(rest.substr(0, rest.size() - 1));
  if (!line || !column) return std::nullopt;
  return json::Failure{kind, *line, *column};
}

bool is_fixed_text(std::string_view text) {
  static constexpr std::string_view fixed[] = {"no version",
                                               "version isn't a whole number",
                                               "version isn't a number",
                                               "no sidebar container",
                                               "favourites aren't a list",
                                               "favourites list has an odd count",
                                               "a favourites root isn't an ID"};
  for (const std::string_view candidate : fixed) {
    if (text == candidate) return true;
  }
  if (text.starts_with("version ")) {
    const auto number = decimal(text.substr(std::string_view("version ").size()));
    return number && *number != 1;
  }
  return false;
}

// The byte offset a position stands for: the reader stopped after this many bytes.
std::size_t offset_of(std::string_view input, const json::Failure& failure) {
  std::size_t line_start = 0;
  for (std::size_t line = 1; line < failure.line; ++line) line_start = input.find('\n', line_start) + 1;
  return line_start + failure.column;
}

bool same(const tavolin::Result<arc::Parsed, arc::ArcError>& a,
          const tavolin::Result<arc::Parsed, arc::ArcError>& b) {
  if (a.ok() != b.ok()) return false;
  if (!a.ok()) return a.error() == b.error();
  const arc::Parsed& x = a.value();
  const arc::Parsed& y = b.value();
  return x.file == y.file && x.spaces == y.spaces && x.pinned_tabs == y.pinned_tabs &&
         x.folders == y.folders && x.favorites == y.favorites && x.skipped == y.skipped;
}

void check_views(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  const auto both = arc::read_document(input, arena);
  const auto head = tavolin::import::test_support::read_head(input, arena);
  const auto root = tavolin::import::test_support::read_root(input, arena);
  require(both.head.ok() == head.ok() && both.root.ok() == root.ok(),
          "the one-pass read and the two view reads disagree");
  if (!both.head.ok()) require(both.head.error() == head.error(), "the two head reads failed apart");
  if (!both.root.ok()) require(both.root.error() == root.error(), "the two root reads failed apart");
  if (both.head.ok())
    require(both.head.value().version == head.value().version, "the two reads saw different versions");
}

void check_refusal(std::string_view input, const arc::ArcError& error, bool skip_ok,
                   const json::Failure& skip_failure, simdjson::error_code simdjson_refusal,
                   simdjson::dom::element simdjson_tree) {
  const std::optional<json::Failure> at = positional(error.text);
  require(at.has_value() || is_fixed_text(error.text), "a refusal text that isn't one of the fixed ones");
  if (at) {
    require(tavolin_fuzz::position_fits(input, *at), "a refusal's position lies outside the input");
  }
  const bool not_json = at && at->kind == json::FailureKind::syntax;
  if (!skip_ok) {
    require(tavolin_fuzz::position_fits(input, skip_failure), "skip()'s position lies outside the input");
    require(not_json, "skip() refuses the syntax but parse doesn't say \"not JSON\"");
    require(offset_of(input, *at) <= offset_of(input, skip_failure),
            "parse reports a syntax fault later than the first one skip() meets");
  }
  if (not_json && simdjson_refusal == simdjson::SUCCESS) {
    require(tavolin_fuzz::nesting_depth(simdjson_tree) > json::Reader::max_depth,
            "\"not JSON\" for a document simdjson accepts and that isn't nested too deep");
  }
}

bool same_list(const arc::LeftOutList& a, const arc::LeftOutList& b) {
  if (a.origins.size() != b.origins.size()) return false;
  for (std::size_t i = 0; i < a.origins.size(); ++i) {
    if (a.origins[i].kind != b.origins[i].kind || a.origins[i].at != b.origins[i].at) return false;
  }
  return a.places == b.places && a.items == b.items && a.unknown_ids == b.unknown_ids &&
         a.entries == b.entries;
}

// Whether the reason says what stands behind the entry: an item, no item, or either (what lay under an item
// left out is told whether or not an item has its id).
enum class Behind { item, no_item, either };

Behind behind(const tavolin::boundary::LeftOutReason& reason) {
  namespace why = tavolin::boundary::left_out_reason;
  if (std::holds_alternative<why::NoItem>(reason) || std::holds_alternative<why::NoContainer>(reason))
    return Behind::no_item;
  if (std::holds_alternative<why::InsideTab>(reason) || std::holds_alternative<why::InsideLeftOut>(reason))
    return Behind::either;
  return Behind::item;
}

// The list a preview gives for an input the import accepts, against the plain import's `plain`.
void check_preview(std::string_view input, const arc::Parsed& plain, const std::string& plain_bytes) {
  using Kind = arc::PlaceOrigin::Kind;
  const arc::ParseOptions options{.unpinned = true, .preview = true};
  const auto result = arc::parse(input, options);
  require(result.ok(), "the import refuses with a preview what it accepts without one");
  const arc::Parsed& parsed = result.value();

  require(tavolin::import::file::to_json(parsed.file) == plain_bytes && parsed.file == plain.file,
          "a preview changed the export");
  require(parsed.spaces == plain.spaces && parsed.pinned_tabs == plain.pinned_tabs &&
              parsed.folders == plain.folders && parsed.favorites == plain.favorites &&
              parsed.skipped == plain.skipped,
          "a preview changed the export's counts");
  {
    const auto unpinned = arc::parse(input, arc::ParseOptions{.unpinned = true, .preview = false});
    require(unpinned.ok() && unpinned.value().unpinned == parsed.unpinned &&
                unpinned.value().unpinned_counts == parsed.unpinned_counts,
            "a preview changed the unpinned sections");
  }

  const arc::LeftOutList& list = parsed.left_out;
  require(
      list.entries.size() == std::uint64_t{parsed.skipped} + std::uint64_t{parsed.unpinned_counts.skipped},
      "a preview's entries are not one for each entry skipped");

  // Places: a parent before its child; at the top exactly the sections of a space or a favourites root; an
  // unpinned section inside its own space; at most one place for each space and each section.
  require(list.origins.size() == list.places.size(), "a preview's places and their origins differ in number");
  const std::size_t space_count = parsed.file.spaces.size();
  std::vector<bool> space_placed(space_count, false);
  std::vector<bool> unpinned_placed(space_count, false);
  std::vector<bool> root_placed(parsed.favorite_roots.size(), false);
  for (std::size_t i = 0; i < list.places.size(); ++i) {
    const auto& place = list.places[i];
    const arc::PlaceOrigin& origin = list.origins[i];
    require(place.parent <= i, "a place's parent does not come before it");
    const bool section = origin.kind == Kind::pinned || origin.kind == Kind::favourites;
    require(section == (place.parent == 0), "a place at the top that is no section, or a section inside one");
    if (origin.kind == Kind::pinned) {
      require(origin.at < space_count && !space_placed[origin.at],
              "a space's place that no space or two have");
      space_placed[origin.at] = true;
      const auto& name = parsed.file.spaces[origin.at].name;
      require(place.name == (name ? std::string_view(*name) : std::string_view("untitled space")),
              "a space's place not named after its space");
    } else if (origin.kind == Kind::unpinned) {
      require(origin.at < space_count && !unpinned_placed[origin.at],
              "an unpinned section's place that no space or two have");
      unpinned_placed[origin.at] = true;
      const arc::PlaceOrigin& parent = list.origins[place.parent - 1];
      require(parent.kind == Kind::pinned && parent.at == origin.at,
              "an unpinned section not inside its own space");
    } else if (origin.kind == Kind::favourites) {
      require(origin.at < root_placed.size() && !root_placed[origin.at],
              "a favourites place that no root or two have");
      root_placed[origin.at] = true;
    }
  }

  // Items: each told once, and an item keeps the first of its id, so no two share an id.
  std::unordered_set<std::string_view> item_ids;
  for (const auto& item : list.items) {
    require(item_ids.insert(item.id).second, "two items told with the same id");
  }

  // Entries: inside the list, and a reason that agrees with what stands behind the entry.
  std::vector<bool> holds(list.places.size(), false);
  std::vector<bool> item_told(list.items.size(), false);
  for (const auto& entry : list.entries) {
    require(entry.place < list.places.size(), "an entry's place lies outside the places");
    holds[entry.place] = true;
    require(entry.item <= list.items.size(), "an entry's item lies outside the items");
    const Behind reason_behind = behind(entry.reason);
    if (entry.item != 0) {
      require(reason_behind != Behind::no_item, "an entry with an item says no item has its id");
      item_told[entry.item - 1] = true;
    } else {
      require(reason_behind != Behind::item, "an entry with no item gives a reason about an item");
      require(entry.idStart <= list.unknown_ids.size() &&
                  entry.idLength <= list.unknown_ids.size() - entry.idStart,
              "an entry's id range lies outside the unknown ids");
      const std::string_view id = std::string_view(list.unknown_ids).substr(entry.idStart, entry.idLength);
      require(!item_ids.contains(id), "an id told as no item's is the id of an item told");
    }
  }

  // Nothing idle: a place holds an entry or encloses one that does (children come after parents, so one pass
  // from the back carries it up), bar a space's place made for its unpinned section, which may hold nothing.
  for (std::size_t i = list.places.size(); i-- > 0;) {
    if (holds[i] && list.places[i].parent != 0) holds[list.places[i].parent - 1] = true;
  }
  for (std::size_t i = 0; i < list.places.size(); ++i) {
    require(holds[i] || (list.origins[i].kind == Kind::pinned && list.places[i].parent == 0),
            "a place that holds no entry and encloses none");
  }
  // An item no entry refers to is told only to name the place of what lay under it (under an exported tab).
  std::unordered_set<std::string_view> item_place_names;
  for (std::size_t i = 0; i < list.places.size(); ++i) {
    if (list.origins[i].kind == Kind::item) item_place_names.insert(list.places[i].name);
  }
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (item_told[i]) continue;
    const auto& item = list.items[i];
    const std::string name = !item.title.empty() ? item.title
                             : !item.url.empty() ? item.url
                                                 : "id " + item.id;
    require(item_place_names.contains(name),
            "an item told that no entry refers to and no place is named after");
  }

  // Bounded. Every text of the list is a copy of a string of the document, unescaped (never longer than as
  // written), or a fixed word. A string is copied at most twice: an item is told once (its id, title or
  // saved title, address and kind) and names at most one place (after its title, else its address, else
  // "id " and its id), as a folder opened or as an item whose children are skipped, never both, since each
  // item is reached once; a listed id is followed once, as each item's list is walked once, and a container
  // id once for each section it names, at most two when one marker of newContainerIDs names both; a space's
  // title names its one place. The fixed words are paid for by the document's other bytes, never more than
  // twice over: "Favourites" (10) by a favourites root, at least `0,"",` (5); "untitled space" and
  // "Unpinned tabs" (27) by a space naming its sections, at least `{"containerIDs":["unpinned",""]}` (32);
  // "untitled folder" (15) by a folder item, at least `{"id":"","data":{"list":0}}` (27); "id " (3) by an
  // item with children. So the list's texts hold at most twice the input's bytes.
  std::size_t text = list.unknown_ids.size();
  for (const auto& place : list.places) text += place.name.size();
  for (const auto& item : list.items)
    text += item.id.size() + item.title.size() + item.url.size() + item.kind.size();
  require(text <= 2 * input.size(), "a preview's texts hold more than twice the input's bytes");

  const auto again = arc::parse(input, options);
  require(again.ok() && same_list(again.value().left_out, list) && again.value().notes == parsed.notes &&
              again.value().unpinned_counts == parsed.unpinned_counts,
          "a preview gave two lists for the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static simdjson::dom::parser parser;
  static simdjson::dom::parser reference_parser;  // its tree must not replace `tree` below
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const auto result = arc::parse(input);
  require(same(result, arc::parse(input)), "parse gave two answers for the same bytes");
  check_views(input);

  std::pmr::monotonic_buffer_resource arena;
  json::Reader skipper(input, arena);
  const bool skip_ok = skipper.skip() && skipper.end();
  const simdjson::padded_string padded(input.data(), input.size());
  simdjson::dom::element tree;
  const simdjson::error_code refusal = parser.parse(padded).get(tree);

  const bool positioned = !result.ok() && positional(result.error().text).has_value();
  const bool syntax_passed = result.ok() || !result.error().text.starts_with("not JSON");
  if (result.ok()) require(skip_ok, "parse accepted what skip() refuses");
  if (syntax_passed && skip_ok) {
    require(refusal == simdjson::SUCCESS || tavolin_fuzz::explained_by_skip(input, refusal),
            "parse got past the syntax check of what simdjson refuses");
  }
  if (!positioned) {
    std::string padded_input(input);
    padded_input.append(" \n\t\r");
    require(same(result, arc::parse(padded_input)), "whitespace after the document changed the answer");
  }
  if (const auto disagreement = tavolin_fuzz::import_disagreement(
          result, tavolin_fuzz::reference_import(input, reference_parser))) {
    fault("parse and the reference import disagree: " + *disagreement);
  }
  if (!result.ok()) {
    check_refusal(input, result.error(), skip_ok, skipper.failure(), refusal, tree);
    return 0;
  }

  const arc::Parsed& parsed = result.value();
  const std::string bytes = tavolin::import::file::to_json(parsed.file);
  const tavolin_fuzz::ExportCounts counts{parsed.spaces, parsed.pinned_tabs, parsed.folders,
                                          parsed.favorites};
  if (const auto problem = tavolin_fuzz::export_fault(bytes, counts, parser)) fault(*problem);

  json::Reader reader(bytes, arena);
  json::Value export_value;
  require(reader.value(export_value) && reader.end(), "our own reader refuses the export");

  check_preview(input, parsed, bytes);
  return 0;
}
