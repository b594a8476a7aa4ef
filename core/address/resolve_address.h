#pragma once
// Whether what a user typed into an address field is an address, and which URL to load for it. Decided from
// the text alone: no lookups, no network, no list of domains. Nothing is encoded or normalised.

#include <string_view>

#include "core/boundary/records.h"

namespace tavolin::address {

// `input` may hold any bytes: it is read as UTF-8 where it is well formed and never refused or repaired. Each
// ill-formed sequence is one character that has no property (no white space, letter, digit or separator;
// characters.h says how long it is), so one where the host would be gives NotAnAddress, and one after the
// host is copied into the URL unchanged.
boundary::ResolvedAddress resolve_address(std::string_view input);

}  // namespace tavolin::address
