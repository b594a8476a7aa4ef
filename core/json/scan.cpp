// Which scan sets this processor runs, and the choice of one for the process.

#include "core/json/scan.h"

#include <array>
#include <type_traits>

namespace tavolin::json {

namespace {

// The sets this processor runs, in a fixed array: nothing in it has a destructor, so nothing is registered to
// run at exit. A read on a thread that nobody joins may still be scanning while the process ends, and must
// find the sets as they were.
struct RunnableSets {
  std::array<ScanSet, 3> sets{};
  std::size_t count = 0;

  void add(const ScanSet& set) { sets[count++] = set; }
};
static_assert(std::is_trivially_destructible_v<RunnableSets>);

RunnableSets runnable_sets() {
  RunnableSets runnable;
  runnable.add(detail::scalar_scans);
#if defined(__x86_64__)
  runnable.add(detail::sse2_scans);
  // The processor's AVX2, and the system's saving of the wide registers, as the compiler's runtime found
  // them.
  if (__builtin_cpu_supports("avx2")) runnable.add(detail::avx2_scans);
#elif defined(__aarch64__)
  runnable.add(detail::neon_scans);
#endif
  return runnable;
}

// Stores the chosen set's loops where the entry points read them; any thread may do it first, all store the
// same.
void install() {
  const ScanSet& chosen = selected_scans();
  detail::active_scans.first_string_special.store(chosen.first_string_special, std::memory_order_relaxed);
  detail::active_scans.whitespace_end.store(chosen.whitespace_end, std::memory_order_relaxed);
  detail::active_scans.first_invalid_utf8.store(chosen.first_invalid_utf8, std::memory_order_relaxed);
}

const char* first_string_special_at_start(const char* p, const char* end) {
  install();
  return selected_scans().first_string_special(p, end);
}

const char* whitespace_end_at_start(const char* p, const char* end) {
  install();
  return selected_scans().whitespace_end(p, end);
}

std::size_t first_invalid_utf8_at_start(std::string_view text) {
  install();
  return selected_scans().first_invalid_utf8(text);
}

}  // namespace

std::span<const ScanSet> available_scans() {
  static const RunnableSets runnable = runnable_sets();
  return std::span<const ScanSet>(runnable.sets).first(runnable.count);
}

const ScanSet& selected_scans() {
  return available_scans().back();
}

namespace detail {

constinit ActiveScans active_scans{first_string_special_at_start, whitespace_end_at_start,
                                   first_invalid_utf8_at_start};

}  // namespace detail

}  // namespace tavolin::json
