#include "core/json/reader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "core/json/escape_syntax.h"
#include "core/json/number_syntax.h"
#include "core/json/scan.h"
#include "core/json/structural_skip.h"
#include "core/json/unescape.h"
#include "core/json/well_formed_utf8.h"

namespace tavolin::json {

bool Reader::fail(FailureKind kind, std::size_t at) {
  failure_ = failure_at(kind, input_, at);
  failure_name_.clear();
  resume_ = Resume::none;
  return false;
}

bool Reader::fail_soft(FailureKind kind, std::size_t at, Resume resume, const char* from) {
  fail(kind, at);
  resume_ = resume;
  resume_from_ = from;
  return false;
}

bool Reader::syntax_here() {
  return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()));
}

bool Reader::wrong_kind() {
  skip_whitespace();
  const auto start = static_cast<std::size_t>(p_ - input_.data());
  if (!skip()) return false;
  return refuse_value(start);
}

bool Reader::repeated_member() {
  // The cursor is just after the colon, before the member's value.
  return fail_soft(FailureKind::shape, last_name_end_ - 1, Resume::before_value, p_);  // the closing quote
}

bool Reader::missing_member() {
  return fail_soft(FailureKind::shape, last_close_ - 1, Resume::after_value, p_);  // the closing brace
}

bool Reader::refuse_value(std::size_t start) {
  return fail_soft(FailureKind::shape, start, Resume::after_value, p_);
}

bool Reader::enter(bool object) {
  if (++depth_ > max_depth) return syntax_here();
  objects_[depth_] = object;
  return true;
}

bool Reader::recover(std::size_t depth) {
  const Resume resume = resume_;
  if (resume == Resume::none || depth > depth_) return false;
  resume_ = Resume::none;
  p_ = resume_from_;
  switch (resume) {
    case Resume::in_name:
    case Resume::in_string: {
      bool escaped = false;
      if (!string_rest(escaped)) return false;
      if (resume == Resume::in_string) break;
      skip_whitespace();
      if (current() != ':') return syntax_here();
      ++p_;
      if (!skip()) return false;
      break;
    }
    case Resume::before_value:
      if (!skip()) return false;
      break;
    case Resume::after_value:
    case Resume::none:
      break;
  }
  while (depth_ > depth) {
    if (!finish_container()) return false;
  }
  return true;
}

bool Reader::end() {
  skip_whitespace();
  if (p_ != end_) return syntax_here();
  return true;
}

bool Reader::null() {
  skip_whitespace();
  if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
    p_ += 4;
    return true;
  }
  return false;
}

bool Reader::literal(std::string_view word) {
  for (const char expected : word) {
    if (p_ == end_ || *p_ != expected) return syntax_here();
    ++p_;
  }
  return true;
}

// Cursor on the opening quote; leaves it after the closing quote. `raw` is the text between the quotes.
bool Reader::raw_string(std::string_view& raw, bool& escaped) {
  const char* const start = ++p_;
  escaped = false;
  if (!string_rest(escaped)) return false;
  raw = std::string_view(start, static_cast<std::size_t>(p_ - 1 - start));
  return true;
}

// Cursor inside a string, not inside an escape; leaves it after the closing quote.
bool Reader::string_rest(bool& escaped) {
  while (true) {
    p_ = first_string_special(p_, end_);
    if (p_ == end_) return syntax_here();
    const char c = *p_;
    if (c == '"') break;
    if (c != '\\') return syntax_here();  // a control byte
    escaped = true;
    const char* stop = nullptr;
    const bool well_formed = escape_syntax(p_ + 1, end_, stop);
    p_ = stop;
    if (!well_formed) return syntax_here();
  }
  ++p_;
  return true;
}

// Cursor on the opening quote of a kept string; leaves it after the closing quote. Reads in document order,
// so that the fault reported is the first one met, whichever check it falls to.
bool Reader::kept_raw_string(std::string_view& raw, bool& escaped) {
  const char* const start = ++p_;
  escaped = false;
  while (true) {
    const char* const special = first_string_special(p_, end_);
    const std::string_view plain(p_, static_cast<std::size_t>(special - p_));
    if (const std::size_t bad = first_invalid_utf8(plain); bad < plain.size()) {
      return fail_soft(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) + bad,
                       Resume::in_string, p_ + bad);
    }
    p_ = special;
    if (p_ == end_) return syntax_here();
    const char c = *p_;
    if (c == '"') break;
    if (c != '\\') return syntax_here();  // a control byte
    escaped = true;
    if (!escape_in_kept_string()) return false;
  }
  raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
  ++p_;
  return true;
}

// Cursor on a backslash inside a kept string; leaves it after the escape, or after both escapes of a
// surrogate pair.
bool Reader::escape_in_kept_string() {
  ++p_;
  if (p_ == end_ || *p_ != 'u') {
    const char* stop = nullptr;
    const bool well_formed = escape_syntax(p_, end_, stop);
    p_ = stop;
    return well_formed || syntax_here();
  }
  const CodeEscape escape = code_escape(p_, end_);
  switch (escape.status) {
    case CodeEscape::Status::code:
      p_ = escape.stop;
      return true;
    case CodeEscape::Status::lone:
      // A skipped string passes a lone half: its escape is well formed.
      return fail_soft(FailureKind::syntax, static_cast<std::size_t>(escape.lone_at - input_.data()),
                       Resume::in_string, escape.stop);
    case CodeEscape::Status::malformed:
      break;
  }
  p_ = escape.stop;
  return syntax_here();
}

// `raw` lies inside the input and its escapes are known to be well formed; the text goes to the arena. A lone
// surrogate escape becomes U+FFFD: only record member names can hold one here, as a kept string that holds
// one is refused before it is unescaped.
std::string_view Reader::unescape(std::string_view raw) {
  char* const text = static_cast<char*>(arena_.allocate(raw.size(), 1));
  std::size_t first_lone = 0;
  return {text, json::unescape(raw, text, first_lone)};
}

bool Reader::member_name(std::string_view& out) {
  bool escaped = false;
  std::string_view raw;
  if (!raw_string(raw, escaped)) return false;
  last_name_end_ = static_cast<std::size_t>(p_ - input_.data());
  out = escaped ? unescape(raw) : raw;
  return true;
}

// Cursor on the opening quote.
bool Reader::kept_string_at_cursor(std::string_view& out) {
  bool escaped = false;
  std::string_view raw;
  if (!kept_raw_string(raw, escaped)) return false;
  out = escaped ? unescape(raw) : raw;
  return true;
}

bool Reader::string(std::string_view& out) {
  skip_whitespace();
  if (current() != '"') return wrong_kind();
  return kept_string_at_cursor(out);
}

bool Reader::checked_string(CheckedString& out) {
  skip_whitespace();
  if (current() != '"') return wrong_kind();
  return kept_raw_string(out.written, out.escaped);
}

// Cursor on the number's first byte. Checks the grammar; when `out` is given, also converts, refusing a
// number too large for a double (a tiny one becomes zero).
bool Reader::number(Number* out) {
  const char* const start = p_;
  const bool negative = current() == '-';
  NumberSyntax syntax;
  const bool well_formed = number_syntax(p_, end_, syntax);
  p_ = syntax.stop;
  if (!well_formed) return syntax_here();
  const bool integer = syntax.integer;
  const char* const exponent_start = syntax.exponent_start;
  if (out == nullptr) return true;

  const char* const digits = negative ? start + 1 : start;
  if (integer) {
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits, p_, magnitude);
    if (error == std::errc{} && end == p_) {
      if (!negative) {
        *out = magnitude;
        return true;
      }
      // "-0" has no negative integer to be; without a fraction part or an exponent it is the integer 0.
      if (magnitude == 0) {
        *out = std::uint64_t{0};
        return true;
      }
      constexpr auto min_magnitude = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
      if (magnitude <= min_magnitude) {
        *out = magnitude == min_magnitude ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
        return true;
      }
    }
  }
  double fraction = 0;
  const auto [end, error] = std::from_chars(digits, p_, fraction);
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: too large when the leading digit stands at a positive power of ten.
    long long power = 0;
    const char* d = digits;
    while (d < p_ && (*d == '0' || *d == '.')) ++d;
    const char* const mantissa_end = exponent_start != nullptr ? exponent_start - 1 : p_;
    const char* point =
        static_cast<const char*>(std::memchr(digits, '.', static_cast<std::size_t>(mantissa_end - digits)));
    if (point == nullptr) point = mantissa_end;
    power = d < point ? point - d : -(d - point);
    if (exponent_start != nullptr) {
      // Any exponent beyond this settles the sign of the power on its own (the mantissa's digits are far
      // fewer), and keeps the sum below the limit of long long.
      constexpr long long decisive_exponent = 1'000'000'000'000'000'000;
      long long exponent = 0;
      const auto parsed = std::from_chars(exponent_start, p_, exponent);
      if (parsed.ec != std::errc{} || exponent > decisive_exponent) exponent = decisive_exponent;
      if (exponent_start[-1] == '-') exponent = -exponent;
      power += exponent;
    }
    if (power > 0) {
      // Sound as a number; only too large to keep.
      return fail_soft(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) - 1,
                       Resume::after_value, p_);
    }
    fraction = 0;
  }
  *out = negative ? -fraction : fraction;
  return true;
}

bool Reader::skip_container(char close) {
  if (!structural_skips_) return skip_container_bytes(close);
  if (const char* after = structural_skip(p_, end_, depth_, max_depth)) {
    p_ = after;
    return true;
  }
  // It gave up somewhere inside. Trying each container within again could give up at the same place each
  // time, as often as containers nest, so everything inside is read byte by byte.
  structural_skips_ = false;
  const bool skipped = skip_container_bytes(close);
  structural_skips_ = true;
  return skipped;
}

bool Reader::skip_container_bytes(char close) {
  const bool is_object = close == '}';
  if (!enter(is_object)) return false;
  ++p_;
  skip_whitespace();
  if (current() == close) {
    ++p_;
    leave();
    return true;
  }
  return skip_member(is_object) && finish_container();
}

// Cursor on a member of an object (its name) or an element of an array, past any whitespace; leaves it after
// the member's value.
bool Reader::skip_member(bool in_object) {
  if (in_object) {
    if (current() != '"') return syntax_here();
    std::string_view raw;
    bool escaped = false;
    if (!raw_string(raw, escaped)) return false;
    skip_whitespace();
    if (current() != ':') return syntax_here();
    ++p_;
  }
  return skip();
}

// Cursor after a member or element of the innermost open array or object; skips the rest of it and leaves the
// cursor after its closing bracket.
bool Reader::finish_container() {
  const bool is_object = objects_[depth_];
  const char close = is_object ? '}' : ']';
  while (true) {
    skip_whitespace();
    if (current() == ',') {
      ++p_;
      skip_whitespace();
      if (!is_object && current() == ']') return syntax_here();
      if (!skip_member(is_object)) return false;
      continue;
    }
    if (current() != close) return syntax_here();
    ++p_;
    leave();
    return true;
  }
}

bool Reader::skip() {
  skip_whitespace();
  switch (current()) {
    case '"': {
      std::string_view raw;
      bool escaped = false;
      return raw_string(raw, escaped);
    }
    case '{':
      return skip_container('}');
    case '[':
      return skip_container(']');
    case 't':
      return literal("true");
    case 'f':
      return literal("false");
    case 'n':
      return literal("null");
    default:
      return number(nullptr);
  }
}

bool Reader::value_array(Value& out) {
  Array elements;
  const bool ok = array([&] {
    elements.emplace_back();
    return value(elements.back());
  });
  if (!ok) return false;
  out = std::move(elements);
  return true;
}

bool Reader::value_object(Value& out) {
  Object members;
  auto on_member = [&](std::string_view name) {
    Member& member = members.emplace_back();
    member.key = name;
    return value(member.value);
  };
  if (!object_with<true>(on_member)) return false;
  out = normalised(std::move(members));
  return true;
}

bool Reader::value(Value& out) {
  skip_whitespace();
  switch (current()) {
    case '"': {
      std::string_view text;
      if (!string(text)) return false;
      out = text;
      return true;
    }
    case '{':
      return value_object(out);
    case '[':
      return value_array(out);
    case 't':
      out = true;
      return literal("true");
    case 'f':
      out = false;
      return literal("false");
    case 'n':
      out = nullptr;
      return literal("null");
    default: {
      Number n;
      if (!number(&n)) return false;
      out = n;
      return true;
    }
  }
}

}  // namespace tavolin::json
