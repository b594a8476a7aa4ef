#pragma once
// SipHash-1-3: a keyed hash whose collisions cannot be chosen without the key. Hash tables fed with ids from
// a document use it with the process's own random key, so that no document can make them degrade into lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavolin {

using SipKey = std::array<std::uint64_t, 2>;

std::uint64_t siphash13(const SipKey& key, std::string_view bytes);
// The original SipHash-2-4, the same function with more rounds; here so the rounds can be held to the
// published test vectors.
std::uint64_t siphash24(const SipKey& key, std::string_view bytes);

// The key of this process: drawn once from the system's random source, on first use, safely from any thread.
const SipKey& process_hash_key();

// For unordered containers of text keys.
struct KeyedTextHash {
  std::size_t operator()(std::string_view text) const {
    return static_cast<std::size_t>(siphash13(process_hash_key(), text));
  }
};

}  // namespace tavolin
