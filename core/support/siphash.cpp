/*
 * Mixes bytes, eight at a time, into four words of state started from the key, and folds them into
 * a 64-bit hash. Writes cut the input into little-endian words and hold back up to seven bytes
 * until a later write or the finish. Finishing works on a copy, so writing may go on afterwards.
 */
#include "core/support/siphash.h"

#include <bit>
#include <random>

namespace tavolin {

namespace {

void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

}  // namespace

SipHasher::SipHasher(const SipKey& key, int compression_rounds, int final_rounds)
    : v0_(key[0] ^ 0x736f6d6570736575ULL),
      v1_(key[1] ^ 0x646f72616e646f6dULL),
      v2_(key[0] ^ 0x6c7967656e657261ULL),
      v3_(key[1] ^ 0x7465646279746573ULL),
      compression_rounds_(compression_rounds),
      final_rounds_(final_rounds) {}

void SipHasher::compress(std::uint64_t word) {
  v3_ ^= word;
  for (int i = 0; i < compression_rounds_; ++i) sip_round(v0_, v1_, v2_, v3_);
  v0_ ^= word;
}

void SipHasher::write(std::string_view bytes) {
  // Whole words straight from the bytes while nothing is pending.
  while (length_ % 8 == 0 && bytes.size() >= 8) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    compress(word);
    length_ += 8;
    bytes.remove_prefix(8);
  }
  // With 3 bytes pending, a write of 11 comes here whole: its first 5 complete a word, the other 6
  // stay in the tail.
  for (const char c : bytes) {
    const auto used = static_cast<unsigned>(length_ % 8);
    tail_ |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * used);
    ++length_;
    if (used == 7) {
      compress(tail_);
      tail_ = 0;
    }
  }
}

void SipHasher::write_u64(std::uint64_t value) {
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  write(std::string_view(bytes, sizeof bytes));
}

std::uint64_t SipHasher::finish() const {
  SipHasher s = *this;
  // The tail fills at most the low seven bytes, leaving the top one for the length modulo 256: 300
  // bytes give 44.
  s.compress(s.tail_ | (length_ << 56));
  s.v2_ ^= 0xff;
  for (int i = 0; i < final_rounds_; ++i) sip_round(s.v0_, s.v1_, s.v2_, s.v3_);
  return s.v0_ ^ s.v1_ ^ s.v2_ ^ s.v3_;
}

std::uint64_t siphash13(const SipKey& key, std::string_view bytes) {
  SipHasher hasher(key, 1, 3);
  hasher.write(bytes);
  return hasher.finish();
}

std::uint64_t siphash24(const SipKey& key, std::string_view bytes) {
  SipHasher hasher(key, 2, 4);
  hasher.write(bytes);
  return hasher.finish();
}

const SipKey& process_hash_key() {
  static const SipKey key = [] {
    std::random_device source;
    // Each call to the source gives 32 bits, so half a key takes two.
    const auto draw = [&] { return (std::uint64_t{source()} << 32) | source(); };
    return SipKey{draw(), draw()};
  }();
  return key;
}

}  // namespace tavolin
