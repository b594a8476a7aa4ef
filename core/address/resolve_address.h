#pragma once
// Whether what a user typed into an address field is an address, and which URL to load for it. Decided from
// the text alone: no lookups, no network, no list of domains. Nothing is encoded or normalised.

#include <string>
#include <string_view>
#include <variant>

namespace tavolin::address {

struct Load {
  std::string url;
  friend bool operator==(const Load&, const Load&) = default;
};
struct NotAnAddress {
  friend bool operator==(const NotAnAddress&, const NotAnAddress&) = default;
};
using ResolvedAddress = std::variant<Load, NotAnAddress>;

// `input` is valid UTF-8.
ResolvedAddress resolve_address(std::string_view input);

}  // namespace tavolin::address
