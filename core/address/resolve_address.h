#pragma once
// Whether what a user typed into an address field is an address, and which URL to load for it. Decided from
// the text alone: no lookups, no network, no list of domains. Nothing is encoded or normalised.

#include <string_view>

#include "core/boundary/records.h"

namespace tavolin::address {

// `input` is valid UTF-8.
boundary::ResolvedAddress resolve_address(std::string_view input);

}  // namespace tavolin::address
