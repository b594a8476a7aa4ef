#pragma once
// SipHash-1-3: a keyed hash whose collisions cannot be chosen without the key. Hash tables fed with text from
// a document use it with the process's own random key, so that no document can make them degrade into lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavolin {

using SipKey = std::array<std::uint64_t, 2>;

// Hashes bytes written in any number of pieces: the result depends only on the bytes, not on the pieces.
class SipHasher {
 public:
  SipHasher(const SipKey& key, int compression_rounds, int final_rounds);

  void write(std::string_view bytes);
  void write_u64(std::uint64_t value);  // as eight little-endian bytes
  std::uint64_t finish() const;

 private:
  void compress(std::uint64_t word);

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;  // bytes not yet making up a whole word, little-endian
  std::uint64_t length_ = 0;
  int compression_rounds_;
  int final_rounds_;
};

std::uint64_t siphash13(const SipKey& key, std::string_view bytes);
// The original SipHash-2-4, the same function with more rounds; here so the rounds can be held to the
// published test vectors.
std::uint64_t siphash24(const SipKey& key, std::string_view bytes);

// The key of this process: drawn once from the system's random source, on first use, safely from any thread.
const SipKey& process_hash_key();

// SipHash-1-3 under the process key.
inline SipHasher process_hasher() {
  return SipHasher(process_hash_key(), 1, 3);
}

// For hash tables of text keys.
struct KeyedTextHash {
  std::size_t operator()(std::string_view text) const {
    return static_cast<std::size_t>(siphash13(process_hash_key(), text));
  }
};

}  // namespace tavolin
