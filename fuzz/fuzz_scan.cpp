// The scan loops on any bytes: every instruction set this processor runs, and the entry points the reader
// calls, give the scalar loops' answers, from each of the first four bytes (so the start's alignment varies)
// and again from just after every place a loop stops, so that the whole input is scanned; and they classify
// every block that starts in the first 256 bytes as the scalar loop does. Reads outside the
// input show under AddressSanitizer, as libFuzzer's copy of the input ends where the input ends.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/json/scan.h"
#include "core/json/well_formed_utf8.h"
#include "tests/support/scan_entry_points.h"

namespace {

using namespace tavolin::json;

[[noreturn]] void differ(const ScanSet& set, const char* loop, std::size_t from, std::size_t expected,
                         std::size_t actual) {
  std::fprintf(stderr, "fuzz_scan: %.*s %s from byte %zu gives %zu, the scalar loop %zu\n",
               static_cast<int>(set.name.size()), set.name.data(), loop, from, actual, expected);
  std::abort();
}

using Loop = const char* (*)(const char*, const char*);

void compare_walk(const ScanSet& set, const char* name, Loop scalar, Loop other, const char* begin,
                  const char* end) {
  for (const char* p = begin; p < end;) {
    const char* const expected = scalar(p, end);
    const char* const actual = other(p, end);
    if (actual != expected) {
      differ(set, name, static_cast<std::size_t>(p - begin), static_cast<std::size_t>(expected - p),
             static_cast<std::size_t>(actual - p));
    }
    p = expected + 1;
  }
}

void compare_utf8(const ScanSet& set, const ScanSet& scalar, std::string_view text) {
  for (std::size_t from = 0; from <= text.size();) {
    const std::string_view rest = text.substr(from);
    const std::size_t expected = scalar.first_invalid_utf8(rest);
    const std::size_t actual = set.first_invalid_utf8(rest);
    if (actual != expected) differ(set, "first_invalid_utf8", from, expected, actual);
    from += expected + 1;
  }
}

// The classes of every 64-byte block that starts in the first 256 bytes.
void compare_classes(const ScanSet& set, const ScanSet& scalar, const char* begin, const char* end) {
  for (const char* p = begin; end - p >= 64 && p - begin < 256; ++p) {
    if (set.classify_block(p) != scalar.classify_block(p)) {
      std::fprintf(stderr, "fuzz_scan: %.*s classifies the block at byte %zu unlike the scalar loop\n",
                   static_cast<int>(set.name.size()), set.name.data(), static_cast<std::size_t>(p - begin));
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<ScanSet> sets = [] {
    std::vector<ScanSet> all(available_scans().begin() + 1, available_scans().end());
    all.push_back(entry_point_scans());
    return all;
  }();
  const ScanSet& scalar = available_scans().front();
  const auto* const bytes = reinterpret_cast<const char*>(data);
  for (std::size_t offset = 0; offset < 4 && offset <= size; ++offset) {
    const char* const begin = bytes + offset;
    const char* const end = bytes + size;
    for (const ScanSet& set : sets) {
      compare_walk(set, "first_string_special", scalar.first_string_special, set.first_string_special, begin,
                   end);
      compare_walk(set, "whitespace_end", scalar.whitespace_end, set.whitespace_end, begin, end);
      compare_walk(set, "first_non_ascii", scalar.first_non_ascii, set.first_non_ascii, begin, end);
      compare_utf8(set, scalar, std::string_view(begin, size - offset));
    }
  }
  for (const ScanSet& set : sets) compare_classes(set, scalar, bytes, bytes + size);
  return 0;
}
