#pragma once
// A small deterministic generator (splitmix64) for the reader's tests: the same bytes on every platform.

#include <cstddef>
#include <cstdint>

namespace tavolin_import::json {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
  char byte() { return static_cast<char>(next() & 0xFF); }

 private:
  std::uint64_t state_;
};

}  // namespace tavolin_import::json
