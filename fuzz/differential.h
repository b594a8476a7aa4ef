#pragma once
// Our strict JSON reader held against simdjson's DOM parser on the same bytes: both must accept the same
// texts and, where both accept, read the same values. The differential fuzz target and its repeatable test
// share this header, so both hold the reader to exactly the same standard. Plain C++, no libFuzzer.
//
// Differences that are ours by design, so not faults (simdjson 3.0.1):
// - Nesting deeper than 127 levels: we refuse, it is the import's limit; simdjson accepts up to 1024 levels.
//   Excused only when simdjson's tree really is deeper than 127.
// - Integers outside both 64-bit ranges: we read them as fractions (doubles); simdjson refuses them with
//   NUMBER_ERROR. Excused only when simdjson accepts the same text with each such integer written as a
//   fraction ("<digits>.0") and then reads exactly our values, so nothing else can hide behind the excuse.
// - Repeated keys: we keep the last value of a key; simdjson keeps every member in order. simdjson's members
//   are compared after keeping the last of each key, which is what we promise.
//
// Besides that, the reader's own two paths are held to each other: a text that value() accepts must pass
// skip(); a generic read never fails with the shape kind; and a text that skip() accepts while simdjson
// refuses it must hold something that skip() leaves unchecked on purpose (see explained_by_skip).

#include "core/json/failure.h"
#include "core/json/reader.h"
#include "core/json/value.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tavolin_fuzz {

namespace json = tavolin::json;

enum class Agreement { same, explained, differ };

struct Outcome {
  Agreement agreement;
  std::string detail;  // why it was explained, or what differed
};

// The levels of arrays and objects, counted from the top (a scalar document has 0).
inline std::size_t nesting_depth(simdjson::dom::element element) {
  std::size_t deepest = 0;
  if (simdjson::dom::array array; element.get_array().get(array) == simdjson::SUCCESS) {
    for (simdjson::dom::element child : array) deepest = std::max(deepest, nesting_depth(child));
    return deepest + 1;
  }
  if (simdjson::dom::object object; element.get_object().get(object) == simdjson::SUCCESS) {
    for (simdjson::dom::key_value_pair field : object)
      deepest = std::max(deepest, nesting_depth(field.value));
    return deepest + 1;
  }
  return 0;
}

namespace detail {

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether a plain integer token (optional minus, digits) fits neither an unsigned nor a signed 64-bit
// integer.
inline bool beyond_64_bits(std::string_view token) {
  const bool negative = !token.empty() && token.front() == '-';
  const std::string_view digits = negative ? token.substr(1) : token;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc{} || end != digits.data() + digits.size()) return true;
  constexpr auto negative_limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  return negative && magnitude > negative_limit;
}

// Calls on_piece(piece, is_number) for consecutive pieces of the text: each number token outside strings, and
// everything between them (strings included, whole). Concatenating the pieces gives the text back.
template <class OnPiece>
void number_tokens(std::string_view text, OnPiece&& on_piece) {
  std::size_t i = 0;
  std::size_t other = 0;  // start of the run that is not a number
  const auto flush = [&](std::size_t until) {
    if (until > other) on_piece(text.substr(other, until - other), false);
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? std::size_t{2} : std::size_t{1};
      i = std::min(j + 1, text.size());
      continue;
    }
    if (c != '-' && !is_digit(c)) {
      ++i;
      continue;
    }
    flush(i);
    std::size_t j = i + 1;
    while (j < text.size() && (is_digit(text[j]) || text[j] == '.' || text[j] == 'e' || text[j] == 'E' ||
                               text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    on_piece(text.substr(i, j - i), true);
    i = other = j;
  }
  flush(text.size());
}

inline bool is_plain_integer(std::string_view token) {
  const std::string_view digits = !token.empty() && token.front() == '-' ? token.substr(1) : token;
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), is_digit);
}

// Whether simdjson refuses this number token by design: an integer beyond 64 bits, or a value beyond a
// double.
inline bool number_beyond_range(std::string_view token) {
  if (is_plain_integer(token)) return beyond_64_bits(token);
  // strtod, unlike from_chars, tells overflow (infinity) from underflow (zero), and simdjson refuses only the
  // first.
  return std::isinf(std::strtod(std::string(token).c_str(), nullptr));
}

}  // namespace detail

// The text with each integer that fits neither 64-bit kind written as a fraction, so that simdjson reads it
// as we do. Strings are left as they are. Meant for texts our reader accepted; `changed` tells if anything
// was rewritten.
inline std::string integers_as_fractions(std::string_view text, bool& changed) {
  std::string out;
  out.reserve(text.size() + 16);
  changed = false;
  detail::number_tokens(text, [&](std::string_view piece, bool is_number) {
    out.append(piece);
    if (is_number && detail::is_plain_integer(piece) && detail::beyond_64_bits(piece)) {
      out.append(".0");
      changed = true;
    }
  });
  return out;
}

namespace detail {

inline std::string number_text(const json::Number& number) {
  if (const auto* u = std::get_if<std::uint64_t>(&number)) return "unsigned " + std::to_string(*u);
  if (const auto* s = std::get_if<std::int64_t>(&number)) return "signed " + std::to_string(*s);
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(number)).ptr;
  return "fraction " + std::string(buffer, end);
}

inline bool same_number(const json::Number& ours, simdjson::dom::element theirs) {
  const simdjson::dom::element_type type = theirs.type();
  if (const auto* u = std::get_if<std::uint64_t>(&ours)) {
    if (type == simdjson::dom::element_type::UINT64) return theirs.get_uint64().value_unsafe() == *u;
    if (type == simdjson::dom::element_type::INT64) {
      const std::int64_t value = theirs.get_int64().value_unsafe();
      return value >= 0 && static_cast<std::uint64_t>(value) == *u;
    }
    return false;
  }
  if (const auto* s = std::get_if<std::int64_t>(&ours)) {
    return type == simdjson::dom::element_type::INT64 && theirs.get_int64().value_unsafe() == *s;
  }
  const double d = std::get<double>(ours);
  // Bit for bit: both promise correctly rounded doubles, and the sign of zero matters.
  return type == simdjson::dom::element_type::DOUBLE &&
         std::bit_cast<std::uint64_t>(theirs.get_double().value_unsafe()) == std::bit_cast<std::uint64_t>(d);
}

inline std::string describe(simdjson::dom::element theirs) {
  switch (theirs.type()) {
    case simdjson::dom::element_type::ARRAY:
      return "an array";
    case simdjson::dom::element_type::OBJECT:
      return "an object";
    case simdjson::dom::element_type::INT64:
      return "signed " + std::to_string(theirs.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
      return "unsigned " + std::to_string(theirs.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
      return number_text(json::Number{theirs.get_double().value_unsafe()});
    case simdjson::dom::element_type::STRING:
      return "a string";
    case simdjson::dom::element_type::BOOL:
      return "a boolean";
    case simdjson::dom::element_type::NULL_VALUE:
      return "null";
  }
  return "something unknown";
}

// Compares one value; on a difference, `where` names the path to it and what each side read.
inline bool same_value(const json::Value& ours, simdjson::dom::element theirs, std::string& where) {
  using simdjson::dom::element_type;
  const element_type type = theirs.type();
  const auto differ = [&](const std::string& what) {
    where += ": ours " + what + ", simdjson " + describe(theirs);
    return false;
  };
  if (ours.is_null()) return type == element_type::NULL_VALUE || differ("null");
  if (const auto* b = ours.get_if<bool>()) {
    return (type == element_type::BOOL && theirs.get_bool().value_unsafe() == *b) ||
           differ(*b ? "true" : "false");
  }
  if (const auto* n = ours.get_if<json::Number>()) return same_number(*n, theirs) || differ(number_text(*n));
  if (const auto* s = ours.get_if<std::string_view>()) {
    if (type != element_type::STRING) return differ("a string");
    const std::string_view text = theirs.get_string().value_unsafe();
    if (text == *s) return true;
    where +=
        ": strings differ (" + std::to_string(s->size()) + " and " + std::to_string(text.size()) + " bytes)";
    return false;
  }
  if (const auto* a = ours.get_if<json::Array>()) {
    if (type != element_type::ARRAY) return differ("an array");
    const simdjson::dom::array elements = theirs.get_array().value_unsafe();
    if (elements.size() != a->size()) {
      return differ("an array of " + std::to_string(a->size()) + " (simdjson " +
                    std::to_string(elements.size()) + ")");
    }
    std::size_t i = 0;
    for (simdjson::dom::element element : elements) {
      const std::size_t mark = where.size();
      where += "[" + std::to_string(i) + "]";
      if (!same_value((*a)[i], element, where)) return false;
      where.resize(mark);
      ++i;
    }
    return true;
  }
  const auto& members = *ours.get_if<json::Object>();
  if (type != element_type::OBJECT) return differ("an object");
  // The last of each repeated key, sorted like ours.
  std::vector<std::pair<std::string_view, simdjson::dom::element>> fields;
  const simdjson::dom::object their_members = theirs.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair field : their_members) {
    fields.emplace_back(field.key, field.value);
  }
  std::stable_sort(fields.begin(), fields.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::pair<std::string_view, simdjson::dom::element>> unique;
  for (auto& field : fields) {
    if (!unique.empty() && unique.back().first == field.first) {
      unique.back() = field;
    } else {
      unique.push_back(field);
    }
  }
  if (unique.size() != members.size()) {
    return differ("an object of " + std::to_string(members.size()) + " keys (simdjson " +
                  std::to_string(unique.size()) + ")");
  }
  for (std::size_t i = 0; i < unique.size(); ++i) {
    if (members[i].key != unique[i].first) {
      where += ": keys differ at member " + std::to_string(i);
      return false;
    }
    const std::size_t mark = where.size();
    where += "." + std::string(members[i].key);
    if (!same_value(members[i].value, unique[i].second, where)) return false;
    where.resize(mark);
  }
  return true;
}

}  // namespace detail

// Whether a failure's position lies inside the text: line L exists, and the column counts bytes of that line
// only (the byte the reader stopped at may be the line feed that ends it). Column 0 means the reader stopped
// before the line's first byte, which can only be at the end of the text.
inline bool position_fits(std::string_view text, const json::Failure& failure) {
  if (failure.line < 1) return false;
  std::size_t line_start = 0;
  for (std::size_t line = 1; line < failure.line; ++line) {
    const std::size_t feed = text.find('\n', line_start);
    if (feed == std::string_view::npos) return false;
    line_start = feed + 1;
  }
  if (failure.column == 0) {
    return line_start == text.size();
  }
  if (failure.column > text.size() - line_start) return false;
  const std::size_t feed = text.find('\n', line_start);
  return feed == std::string_view::npos || feed >= line_start + failure.column - 1;
}

// Whether simdjson's refusal of a text that our skip() accepted is one of the things skip() leaves unchecked
// on purpose: ill-formed UTF-8 (skipped strings are not decoded), an escape of half a surrogate pair (not
// decoded either), or a number that fits no kind we would keep (skipped numbers are not converted).
inline bool explained_by_skip(std::string_view text, simdjson::error_code refusal) {
  switch (refusal) {
    case simdjson::UTF8_ERROR:
      return !simdjson::validate_utf8(text.data(), text.size());
    case simdjson::STRING_ERROR: {
      for (std::size_t at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 1)) {
        if (at + 3 < text.size() && (text[at + 2] == 'd' || text[at + 2] == 'D') &&
            std::string_view("89abcdefABCDEF").find(text[at + 3]) != std::string_view::npos) {
          return true;
        }
      }
      return false;
    }
    case simdjson::NUMBER_ERROR: {
      bool beyond = false;
      detail::number_tokens(text, [&](std::string_view piece, bool is_number) {
        beyond = beyond || (is_number && detail::number_beyond_range(piece));
      });
      return beyond;
    }
    default:
      return false;
  }
}

// Reads `text` with both readers and says whether they agree. `parser` is reused between calls.
inline Outcome compare_readers(std::string_view text, simdjson::dom::parser& parser) {
  std::pmr::monotonic_buffer_resource arena;
  json::Reader reader(text, arena);
  json::Value ours;
  const bool ours_ok = reader.value(ours) && reader.end();

  json::Reader skipper(text, arena);
  const bool skip_ok = skipper.skip() && skipper.end();

  const simdjson::padded_string padded(text.data(), text.size());
  simdjson::dom::element theirs;
  const simdjson::error_code refusal = parser.parse(padded).get(theirs);
  const bool theirs_ok = refusal == simdjson::SUCCESS;

  if (!ours_ok && reader.failure().kind != json::FailureKind::syntax) {
    return {Agreement::differ, "a generic read failed with the shape kind"};
  }
  if (!ours_ok && !position_fits(text, reader.failure())) {
    return {Agreement::differ, "value() failed at line " + std::to_string(reader.failure().line) +
                                   ", column " + std::to_string(reader.failure().column) +
                                   ", outside the text"};
  }
  if (!skip_ok && !position_fits(text, skipper.failure())) {
    return {Agreement::differ, "skip() failed at line " + std::to_string(skipper.failure().line) +
                                   ", column " + std::to_string(skipper.failure().column) +
                                   ", outside the text"};
  }
  if (ours_ok && !skip_ok) return {Agreement::differ, "value() accepted what skip() refused"};
  if (skip_ok && !theirs_ok && !explained_by_skip(text, refusal)) {
    return {Agreement::differ,
            std::string("skip() accepted what simdjson refused: ") + simdjson::error_message(refusal)};
  }
  if (skip_ok && theirs_ok && !ours_ok) {
    return {Agreement::differ, "skip() and simdjson accepted what value() refused"};
  }

  if (!ours_ok && !theirs_ok) return {Agreement::same, "both refuse"};
  if (ours_ok && theirs_ok) {
    std::string where = "value";
    if (detail::same_value(ours, theirs, where)) return {Agreement::same, "both accept the same value"};
    return {Agreement::differ, where};
  }
  if (!ours_ok) {
    const std::size_t depth = nesting_depth(theirs);
    if (depth > json::Reader::max_depth) {
      return {Agreement::explained, "nested " + std::to_string(depth) + " levels deep"};
    }
    return {Agreement::differ, "simdjson accepts what we refuse at line " +
                                   std::to_string(reader.failure().line) + ", column " +
                                   std::to_string(reader.failure().column)};
  }
  // We accept, simdjson refuses: only integers beyond 64 bits may explain it.
  const std::string refused =
      std::string("we accept what simdjson refuses: ") + simdjson::error_message(refusal);
  if (refusal != simdjson::NUMBER_ERROR) return {Agreement::differ, refused};
  bool changed = false;
  const std::string rewritten = integers_as_fractions(text, changed);
  if (!changed) return {Agreement::differ, refused};
  const simdjson::padded_string padded_rewrite(rewritten);
  if (parser.parse(padded_rewrite).get(theirs) != simdjson::SUCCESS) {
    return {Agreement::differ, refused + ", even with its large integers written as fractions"};
  }
  std::string where = "value";
  if (!detail::same_value(ours, theirs, where))
    return {Agreement::differ, "with large integers as fractions, " + where};
  return {Agreement::explained, "integers beyond 64 bits"};
}

}  // namespace tavolin_fuzz
