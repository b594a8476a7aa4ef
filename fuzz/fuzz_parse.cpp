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
//   counts.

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
  return 0;
}
