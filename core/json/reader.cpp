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
#include "core/json/utf8.h"

namespace tavolin_import::json {

bool Reader::fail(FailureKind kind, std::size_t at) {
  failure_ = failure_at(kind, input_, at);
  return false;
}

bool Reader::syntax_here() {
  return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()));
}

bool Reader::wrong_kind() {
  skip_whitespace();
  const auto start = static_cast<std::size_t>(p_ - input_.data());
  if (!skip()) return false;
  return fail(FailureKind::shape, start);
}

bool Reader::repeated_member() {
  return fail(FailureKind::shape, last_name_end_ - 1);  // the closing quote
}

bool Reader::missing_member() {
  return fail(FailureKind::shape, last_close_ - 1);  // the closing brace
}

bool Reader::enter() {
  if (++depth_ > max_depth) return syntax_here();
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
  raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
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
      return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) + bad);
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
  // The four hex digits after "\u" at `at`, or a failure at the first byte that is not one.
  const auto hex_escape = [&](const char* at, char32_t& code) {
    code = 0;
    for (int k = 0; k < 4; ++k, ++at) {
      if (at == end_ || hex_digit(*at) < 0) {
        p_ = at;
        return syntax_here();
      }
      code = code * 16 + static_cast<char32_t>(hex_digit(*at));
    }
    return true;
  };
  ++p_;
  if (p_ == end_ || *p_ != 'u') {
    const char* stop = nullptr;
    const bool well_formed = escape_syntax(p_, end_, stop);
    p_ = stop;
    return well_formed || syntax_here();
  }
  char32_t code = 0;
  if (!hex_escape(p_ + 1, code)) return false;
  p_ += 5;
  if (is_low_surrogate(code))
    return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) - 1);
  if (!is_high_surrogate(code)) return true;
  // A high half: the bytes after it must be the escape of a low half. The first byte that cannot be one is
  // where the high half is known to stand alone.
  if (p_ == end_ || *p_ != '\\') return syntax_here();
  if (p_ + 1 == end_ || p_[1] != 'u') {
    ++p_;
    return syntax_here();
  }
  char32_t low = 0;
  if (!hex_escape(p_ + 2, low)) return false;
  p_ += 6;
  if (!is_low_surrogate(low))
    return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) - 1);
  return true;
}

// `raw` lies inside the input and its escapes are known to be well formed; the text goes to the arena.
bool Reader::unescape(std::string_view raw, LoneSurrogates lone, std::string_view& out) {
  char* const text = static_cast<char*>(arena_.allocate(raw.size(), 1));
  std::size_t first_lone = 0;
  const std::size_t size = json::unescape(raw, text, first_lone);
  if (lone == LoneSurrogates::refuse && first_lone != std::string_view::npos) {
    return fail(FailureKind::syntax, static_cast<std::size_t>(raw.data() - input_.data()) + first_lone);
  }
  out = std::string_view(text, size);
  return true;
}

bool Reader::member_name(std::string_view& out) {
  bool escaped = false;
  std::string_view raw;
  if (!raw_string(raw, escaped)) return false;
  last_name_end_ = static_cast<std::size_t>(p_ - input_.data());
  if (!escaped) {
    out = raw;
    return true;
  }
  return unescape(raw, LoneSurrogates::replace, out);
}

// Cursor on the opening quote.
bool Reader::kept_string_at_cursor(std::string_view& out) {
  bool escaped = false;
  std::string_view raw;
  if (!kept_raw_string(raw, escaped)) return false;
  if (!escaped) {
    out = raw;
    return true;
  }
  return unescape(raw, LoneSurrogates::refuse, out);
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
    if (power > 0) return fail(FailureKind::syntax, static_cast<std::size_t>(p_ - input_.data()) - 1);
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
  if (!enter()) return false;
  const bool is_object = close == '}';
  ++p_;
  skip_whitespace();
  if (current() == close) {
    ++p_;
    leave();
    return true;
  }
  while (true) {
    if (is_object) {
      if (current() != '"') return syntax_here();
      std::string_view raw;
      bool escaped = false;
      if (!raw_string(raw, escaped)) return false;
      skip_whitespace();
      if (current() != ':') return syntax_here();
      ++p_;
    }
    if (!skip()) return false;
    skip_whitespace();
    if (current() == ',') {
      ++p_;
      skip_whitespace();
      if (!is_object && current() == ']') return syntax_here();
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

}  // namespace tavolin_import::json
