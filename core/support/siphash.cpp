#include "core/support/siphash.h"

#include <bit>
#include <cstring>
#include <random>

namespace tavolin {

namespace {

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() {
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

  void compress(std::uint64_t m, int rounds) {
    v3 ^= m;
    for (int i = 0; i < rounds; ++i) round();
    v0 ^= m;
  }
};

// Eight bytes as a little-endian number, whatever the machine's byte order.
std::uint64_t little_endian(const char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return value;
}

std::uint64_t word(const char* bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  } else {
    return little_endian(bytes, 8);
  }
}

std::uint64_t siphash(const SipKey& key, std::string_view bytes, int compression_rounds, int final_rounds) {
  State s{key[0] ^ 0x736f6d6570736575ULL, key[1] ^ 0x646f72616e646f6dULL, key[0] ^ 0x6c7967656e657261ULL,
          key[1] ^ 0x7465646279746573ULL};
  const char* p = bytes.data();
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.compress(word(p + i), compression_rounds);
  const std::uint64_t last = (std::uint64_t{bytes.size()} << 56) | little_endian(p + whole, bytes.size() - whole);
  s.compress(last, compression_rounds);
  s.v2 ^= 0xff;
  for (int i = 0; i < final_rounds; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

std::uint64_t siphash13(const SipKey& key, std::string_view bytes) {
  return siphash(key, bytes, 1, 3);
}

std::uint64_t siphash24(const SipKey& key, std::string_view bytes) {
  return siphash(key, bytes, 2, 4);
}

const SipKey& process_hash_key() {
  static const SipKey key = [] {
    std::random_device source;
    const auto draw = [&] { return (std::uint64_t{source()} << 32) | source(); };
    return SipKey{draw(), draw()};
  }();
  return key;
}

}  // namespace tavolin
