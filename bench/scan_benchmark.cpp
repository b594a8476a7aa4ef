// bench-scan: each scan set's loops on runs of a few lengths, in bytes per second, so that a change to one
// set's loops shows its cost beside the others. The runs sit in the cache: this times the loops, not memory.
//
// For every set this processor runs (scalar, SSE2, AVX2 on x86-64; NEON on AArch64) and each run length:
//   string_special  a string's plain bytes up to its closing quote
//   whitespace_end  spaces up to the next token
//   non_ascii       ASCII up to a byte above it
//   invalid_utf8    Latin, Greek, CJK and emoji sequences between ASCII words, all well formed, checked whole
//   classify_block  a JSON document's bytes, 64 at a time
// Google Benchmark's own flags work as usual (--benchmark_filter, --benchmark_repetitions, ...).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/scan.h"

namespace {

using tavolin::json::available_scans;
using tavolin::json::ScanSet;
using RunLoop = const char* (*)(const char*, const char*);

constexpr std::size_t run_lengths[] = {100, 1000, 64 * 1024};

// The pattern repeated to `length` bytes, then `stop`.
std::string run_of(std::string_view pattern, std::size_t length, std::string_view stop) {
  std::string text;
  while (text.size() < length) text.append(pattern);
  text.resize(length);
  return text.append(stop);
}

void bench_run(benchmark::State& state, RunLoop loop, const std::string& text) {
  const char* const end = text.data() + text.size();
  for (auto _ : state) {
    const char* p = text.data();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(loop(p, end));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void bench_invalid_utf8(benchmark::State& state, const ScanSet& set, const std::string& text) {
  for (auto _ : state) {
    std::string_view view = text;
    benchmark::DoNotOptimize(view);
    benchmark::DoNotOptimize(set.first_invalid_utf8(view));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void bench_classify(benchmark::State& state, const ScanSet& set, const std::string& text) {
  const std::size_t blocks = text.size() / 64;
  for (auto _ : state) {
    for (std::size_t k = 0; k < blocks; ++k) {
      const char* p = text.data() + 64 * k;
      benchmark::DoNotOptimize(p);
      benchmark::DoNotOptimize(set.classify_block(p));
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blocks * 64));
}

}  // namespace

int main(int argc, char** argv) {
  for (const ScanSet& set : available_scans()) {
    const std::string name(set.name);
    for (const std::size_t length : run_lengths) {
      const std::string size = "/" + std::to_string(length);
      benchmark::RegisterBenchmark((name + "/string_special" + size).c_str(), bench_run,
                                   set.first_string_special,
                                   run_of("https://example.com/a/path?query=value&other=1 ", length, "\""));
      benchmark::RegisterBenchmark((name + "/whitespace_end" + size).c_str(), bench_run, set.whitespace_end,
                                   run_of(" ", length, "}"));
      benchmark::RegisterBenchmark((name + "/non_ascii" + size).c_str(), bench_run, set.first_non_ascii,
                                   run_of("Plain words of a title, 2026. ", length, "\xC3\xA9"));
      benchmark::RegisterBenchmark(
          (name + "/invalid_utf8" + size).c_str(), bench_invalid_utf8, set,
          run_of("caf\xC3\xA9 \xCE\xB1\xCE\xB2 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x99\x82 ", length, ""));
      benchmark::RegisterBenchmark(
          (name + "/classify_block" + size).c_str(), bench_classify, set,
          run_of(R"({"id": "A1B2C3D4-E5F6", "title": "Plain \"words\"", "children": [1, 2, 3]},)"
                 "\n  ",
                 length + 64, ""));
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
