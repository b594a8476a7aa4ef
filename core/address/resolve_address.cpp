/*
 * Decides in one pass of ever narrower checks whether typed text is an address. resolve_address
 * trims the text, refuses inner white space, lets a known scheme through as typed, then cuts out
 * the host and tests it as a bracketed host, localhost, an IPv4 address or a dotted name, in that
 * order. The host's kind selects the prefix, and load puts it before the trimmed text, so port,
 * path and letter case reach the URL as they were typed.
 */
#include "core/address/resolve_address.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/address/character_properties.h"
#include "core/address/characters.h"
#include "core/support/ascii.h"

namespace tavolin::address {

using boundary::ResolvedAddress;
using boundary::resolved_address::Load;
using boundary::resolved_address::NotAnAddress;

namespace {

constexpr std::array<std::string_view, 3> accepted_schemes = {"http://", "https://", "tavolin://"};
constexpr std::string_view plain_prefix = "http://";    // local and numeric hosts
constexpr std::string_view secure_prefix = "https://";  // other host names
constexpr std::string_view local_host = "localhost";
constexpr std::string_view local_suffix = ".localhost";
constexpr unsigned largest_port = 65535;
constexpr unsigned largest_ipv4_component = 255;
// Counted in bytes of UTF-8, so a label of two-byte letters holds at most 31 of them.
constexpr std::size_t longest_label = 63;
// Counted in characters, unlike longest_label.
constexpr std::size_t shortest_top_label = 2;

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
  // These starting values stand for nothing found: if the text is empty or all white space, first
  // stays at its size and end at 0, and the result is empty.
  std::size_t first = text.size();
  std::size_t end = 0;
  each_character(text, [&](CodePoint c, std::size_t at, std::size_t length) {
    if (!is_white_space(c)) {
      first = std::min(first, at);
      end = at + length;
    }
    return true;
  });
  return first < end ? text.substr(first, end - first) : std::string_view();
}

// Digits only, at least one, and no more than `largest`; leading zeros are fine.
bool is_number_at_most(std::string_view digits, unsigned largest, std::size_t max_digits = SIZE_MAX) {
  if (digits.empty() || digits.size() > max_digits) return false;
  unsigned value = 0;
  for (const char c : digits) {
    if (!is_ascii_digit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so value never exceeds `largest` before the next multiplication and
    // a long run of digits cannot overflow it.
    if (value > largest) return false;
  }
  return true;
}

bool is_valid_port(std::string_view digits) {
  return is_number_at_most(digits, largest_port);
}

ResolvedAddress load(std::string_view prefix, std::string_view text) {
  std::string url;
  url.reserve(prefix.size() + text.size());
  url.append(prefix).append(text);
  return Load{std::move(url)};
}

// Expects host_part to start with '['. In "[::1]:8080" the bracket closes at 4, inside is "::1"
// and after is ":8080". Only the characters inside are checked, with at least one colon required,
// not the full IPv6 grammar.
bool is_bracketed_host(std::string_view host_part) {
  const std::size_t close = host_part.find(']');
  if (close == std::string_view::npos) return false;
  const std::string_view inside = host_part.substr(1, close - 1);
  const bool hex_or_colon = std::all_of(inside.begin(), inside.end(), [](char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':';
  });
  if (inside.empty() || inside.find(':') == std::string_view::npos || !hex_or_colon) return false;
  const std::string_view after = host_part.substr(close + 1);
  return after.empty() || (after.front() == ':' && is_valid_port(after.substr(1)));
}

std::vector<std::string_view> labels_of(std::string_view host) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    // At the last label dot is npos, and substr cuts the oversized length to the end of the host.
    // Neighbouring, leading or trailing dots give empty labels, which is_host_label refuses:
    // "example.com." ends in one.
    labels.push_back(host.substr(start, dot - start));
    if (dot == std::string_view::npos) return labels;
    start = dot + 1;
  }
}

bool is_ipv4(const std::vector<std::string_view>& labels) {
  return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](std::string_view label) {
           // At most three digits a part: "010" passes, "0010" does not.
           return is_number_at_most(label, largest_ipv4_component, 3);
         });
}

bool is_host_label(std::string_view label) {
  if (label.empty() || label.size() > longest_label || label.front() == '-' || label.back() == '-')
    return false;
  return each_character(label,
                        [](CodePoint c, std::size_t, std::size_t) { return c == '-' || is_alphanumeric(c); });
}

bool is_top_label(std::string_view label) {
  std::size_t characters = 0;
  const bool alphabetic = each_character(label, [&](CodePoint c, std::size_t, std::size_t) {
    ++characters;
    return is_alphabetic(c);
  });
  // A single letter that takes two bytes is still one character, too short for a top label.
  return alphabetic && characters >= shortest_top_label;
}

}  // namespace

ResolvedAddress resolve_address(std::string_view input) {
  const std::string_view text = trimmed(input);
  if (text.empty()) return NotAnAddress{};
  // White space anywhere, even after the host, makes the text no address: "example.com/a b" is
  // refused.
  if (!each_character(text, [](CodePoint c, std::size_t, std::size_t) { return !is_white_space(c); })) {
    return NotAnAddress{};
  }
  for (const std::string_view scheme : accepted_schemes) {
    if (tavolin::starts_with_ignoring_case(text, scheme)) {
      // After a scheme only the presence of something more is required; none of the host rules
      // below apply to it.
      if (text.size() > scheme.size()) return Load{std::string(text)};
      return NotAnAddress{};
    }
  }

  const std::string_view host_part = text.substr(0, text.find_first_of("/?#"));
  if (host_part.empty()) return NotAnAddress{};
  if (host_part.front() == '[') {
    if (is_bracketed_host(host_part)) return load(plain_prefix, text);
    return NotAnAddress{};
  }

  std::string_view host = host_part;
  if (const std::size_t colon = host_part.find(':'); colon != std::string_view::npos) {
    // Everything after the first colon must be a port, so "localhost:" and "mailto:someone" are
    // both refused.
    if (!is_valid_port(host_part.substr(colon + 1))) return NotAnAddress{};
    host = host_part.substr(0, colon);
  }
  // The lowered copy serves only the comparisons. The labels below are views into it, so it must
  // stay unchanged while they are in use.
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), tavolin::ascii_lower);
  if (lower == local_host) return load(plain_prefix, text);

  const std::vector<std::string_view> labels = labels_of(lower);
  if (is_ipv4(labels)) return load(plain_prefix, text);
  if (labels.size() < 2) return NotAnAddress{};
  if (!std::all_of(labels.begin(), labels.end(), is_host_label)) return NotAnAddress{};
  if (!is_top_label(labels.back())) return NotAnAddress{};
  // Comes after the label checks, so ".localhost" alone is already refused for its empty first
  // label, while "app.localhost" gets http.
  if (lower.size() >= local_suffix.size() && lower.ends_with(local_suffix)) return load(plain_prefix, text);
  return load(secure_prefix, text);
}

}  // namespace tavolin::address
