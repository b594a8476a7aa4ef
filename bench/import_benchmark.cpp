// bench-import: the import's throughput beside simdjson's DOM parse of the same bytes, in one run.
//
// For each sidebar size (16 and 64 MiB unless --sidebar_mib=LIST says otherwise) it times
//   parse            Arc's bytes to the export model, the model freed again, as read_arc_folder does
//   to_json          the export model to the export file's bytes (MB/s counted on the bytes written)
//   simdjson_dom     simdjson::dom::parser::parse of the same bytes, parser reused, as simdjson intends
//   read_arc_folder  the whole operation on a file in a temporary folder: read, parse, to_json; a buffer of
//                    more than 32 MiB is above glibc's largest mmap threshold, so at 64 MiB every call maps
//                    and faults in fresh pages for the file, as the one read of a process does
// and, for documents the import refuses (the same sidebar with one fault written in), it times
//   refused_parse/early_shape   a misfit `spaces` at the start of the sidebar, sound JSON after it
//   refused_parse/late_shape    a misfit title in the sidebar's last item
//   refused_parse/late_syntax   a syntax fault in the last member of the document
//   refused_read_export/late_shape  the sidebar's export file with a misfit in its last item
// each labelled with the refusal; MB/s counts the document's bytes once, however often it is read. Then it
// ends with the ratios of parse (and parse + to_json) to simdjson's DOM parse. The peak_heap counters
// give the most heap in use above what was in use before, over one extra untimed call (simdjson's with a
// fresh parser), in MiB and as a multiple of the input's size. Google Benchmark's own flags work as usual
// (--benchmark_filter, --benchmark_repetitions, ...).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench/synthetic_sidebar.h"
#include "core/import/export_reader.h"
#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "core/library/read_arc_folder.h"

// Heap accounting for the peak_heap counters: the global allocation functions are replaced so that, while a
// measured call runs, every block's usable size is added and taken away again. Off while timing.
namespace heap {

std::atomic<bool> tracking{false};
std::int64_t in_use = 0;  // relative to when tracking began; blocks older than that make it dip below zero
std::int64_t peak = 0;

void allocated(void* block) {
  if (block == nullptr || !tracking.load(std::memory_order_relaxed)) return;
  in_use += static_cast<std::int64_t>(malloc_usable_size(block));
  peak = std::max(peak, in_use);
}

void released(void* block) {
  if (block == nullptr || !tracking.load(std::memory_order_relaxed)) return;
  in_use -= static_cast<std::int64_t>(malloc_usable_size(block));
}

// The most heap in use, above what was in use before, while `call` ran.
template <class Call>
std::int64_t peak_during(Call&& call) {
  in_use = 0;
  peak = 0;
  tracking.store(true, std::memory_order_relaxed);
  call();
  tracking.store(false, std::memory_order_relaxed);
  return peak;
}

}  // namespace heap

// Out of line, as are the deletes: where gcc inlines them into a caller, it takes the free() for a mismatch
// with the malloc() (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  heap::allocated(block);
  return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  heap::released(block);
  std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace {

constexpr std::size_t mebibyte = 1024 * 1024;

// A document the import refuses: `bytes` with one fault written in.
struct Refused {
  std::string kind;
  std::string bytes;
  bool export_file = false;  // read with read_export rather than parse
};

// One input size, generated once and shared by all the benchmarks of that size.
struct Input {
  std::size_t mib = 0;
  std::string bytes;
  simdjson::padded_string padded;
  std::filesystem::path folder;  // holds StorableSidebar.json with the same bytes
  std::vector<Refused> refused;
};

std::vector<std::size_t> sizes_from(std::string_view list) {
  std::vector<std::size_t> sizes;
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    std::size_t mib = 0;
    const auto [end, error] = std::from_chars(list.data(), list.data() + comma, mib);
    if (error != std::errc{} || end != list.data() + comma || mib == 0 || mib > 64) return {};
    sizes.push_back(mib);
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return sizes;
}

void set_heap_counter(benchmark::State& state, std::int64_t peak, std::size_t input_size) {
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / static_cast<double>(mebibyte);
  state.counters["peak_heap_x_input"] = static_cast<double>(peak) / static_cast<double>(input_size);
}

void bench_parse(benchmark::State& state, const Input& input) {
  for (auto _ : state) {
    auto parsed = tavolin::import::arc::parse(input.bytes);
    if (!parsed) {
      state.SkipWithError(parsed.error().text.c_str());
      return;
    }
    benchmark::DoNotOptimize(parsed.value().skipped);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
  const auto peak =
      heap::peak_during([&] { benchmark::DoNotOptimize(tavolin::import::arc::parse(input.bytes)); });
  set_heap_counter(state, peak, input.bytes.size());
}

// `bytes` with `replacement` put in place of the first (or last) `pattern` found in [from, to).
std::string with_fault(std::string bytes, std::string_view pattern, bool last, std::string_view replacement,
                       std::size_t from = 0, std::size_t to = std::string::npos) {
  const std::string_view within = std::string_view(bytes).substr(0, to);
  const std::size_t at = last ? within.rfind(pattern) : within.find(pattern, from);
  if (at == std::string_view::npos || at < from) {
    std::fprintf(stderr, "bench-import: no %.*s to put a fault in\n", static_cast<int>(pattern.size()),
                 pattern.data());
    std::exit(1);
  }
  return bytes.replace(at, pattern.size(), replacement);
}

std::vector<Refused> refused_documents(const std::string& sidebar) {
  const std::size_t sidebar_at = sidebar.find("\"sidebar\" : {");
  const std::size_t mirror_at = sidebar.find("\"firebaseSyncState\"");
  std::vector<Refused> refused;
  refused.push_back(
      {"early_shape", with_fault(sidebar, "\"spaces\" : [", false, "\"spaces\" : 5, \"s\" : [", sidebar_at)});
  refused.push_back({"late_shape", with_fault(sidebar, "\"title\" : \"", true, "\"title\" : 5, \"t\" : \"",
                                              sidebar_at, mirror_at)});
  refused.push_back({"late_syntax", with_fault(sidebar, "\"unacknowledgedItemDeletions\" : [", true,
                                               "\"unacknowledgedItemDeletions\" : [,")});
  auto parsed = tavolin::import::arc::parse(sidebar);
  if (!parsed) {
    std::fprintf(stderr, "bench-import: the sidebar is refused: %s\n", parsed.error().text.c_str());
    std::exit(1);
  }
  const std::string file = tavolin::import::file::to_json(parsed.value().file);
  refused.push_back(
      {"late_shape", with_fault(file, "\"title\": \"", true, "\"title\": 5, \"t\": \""), true});
  return refused;
}

void bench_refused(benchmark::State& state, const Refused& document) {
  const auto refusal = [&] {
    if (document.export_file) {
      auto read = tavolin::import::file::read_export(document.bytes);
      return read ? std::string() : std::move(read).error().text;
    }
    auto parsed = tavolin::import::arc::parse(document.bytes);
    return parsed ? std::string() : std::move(parsed).error().text;
  };
  std::string text;
  for (auto _ : state) {
    text = refusal();
    if (text.empty()) {
      state.SkipWithError("the document was accepted");
      return;
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.bytes.size()));
  state.SetLabel(text);
  const auto peak = heap::peak_during([&] { benchmark::DoNotOptimize(refusal()); });
  set_heap_counter(state, peak, document.bytes.size());
}

void bench_to_json(benchmark::State& state, const Input& input) {
  auto parsed = tavolin::import::arc::parse(input.bytes);
  if (!parsed) {
    state.SkipWithError(parsed.error().text.c_str());
    return;
  }
  const auto& file = parsed.value().file;
  std::size_t written = 0;
  for (auto _ : state) {
    auto bytes = tavolin::import::file::to_json(file);
    written = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(written));
  state.SetLabel("export of " + std::to_string(written) + " bytes");
  const auto peak = heap::peak_during([&] { benchmark::DoNotOptimize(tavolin::import::file::to_json(file)); });
  set_heap_counter(state, peak, input.bytes.size());
}

void bench_simdjson(benchmark::State& state, const Input& input) {
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element document;
    if (const auto error = parser.parse(input.padded).get(document); error != simdjson::SUCCESS) {
      state.SkipWithError(simdjson::error_message(error));
      return;
    }
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
  // A fresh parser, so that its buffers count as they would in a program that parses once.
  const auto peak = heap::peak_during([&] {
    simdjson::dom::parser fresh;
    benchmark::DoNotOptimize(fresh.parse(input.padded).error());
  });
  set_heap_counter(state, peak, input.bytes.size());
}

void bench_read_arc_folder(benchmark::State& state, const Input& input) {
  for (auto _ : state) {
    auto result = tavolin::library::read_arc_folder(input.folder.string());
    if (!result) {
      state.SkipWithError("read_arc_folder failed");
      return;
    }
    benchmark::DoNotOptimize(result.value().file.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
  const auto peak = heap::peak_during(
      [&] { benchmark::DoNotOptimize(tavolin::library::read_arc_folder(input.folder.string())); });
  set_heap_counter(state, peak, input.bytes.size());
}

// The console table, plus the times it saw, so that the ratios can be printed once all runs are done. With
// repetitions the median stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double real = 0;
    double cpu = 0;
  };

  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        times_[run.run_name.str()] = Times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const Times* find(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Times> times_;
};

void print_ratios(const RatioReporter& reporter, const std::vector<Input>& inputs) {
  std::printf("\nRatios to simdjson's DOM parse of the same bytes (cpu time; real time in brackets):\n");
  for (const Input& input : inputs) {
    const std::string size = std::to_string(input.mib) + "MiB";
    const auto* simd = reporter.find("simdjson_dom/" + size);
    const auto* parse = reporter.find("parse/" + size);
    const auto* render = reporter.find("to_json/" + size);
    const auto* whole = reporter.find("read_arc_folder/" + size);
    if (simd == nullptr) continue;
    if (parse != nullptr) {
      std::printf("  %3zu MiB  parse / simdjson_dom            %6.2f  (%.2f)\n", input.mib,
                  parse->cpu / simd->cpu, parse->real / simd->real);
    }
    if (parse != nullptr && render != nullptr) {
      std::printf("  %3zu MiB  (parse + to_json) / simdjson_dom %6.2f  (%.2f)\n", input.mib,
                  (parse->cpu + render->cpu) / simd->cpu, (parse->real + render->real) / simd->real);
    }
    if (whole != nullptr) {
      std::printf("  %3zu MiB  read_arc_folder / simdjson_dom  %6.2f  (%.2f)\n", input.mib,
                  whole->cpu / simd->cpu, whole->real / simd->real);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Our one flag is taken out before Google Benchmark reads the rest.
  std::vector<std::size_t> sizes = {16, 64};
  std::vector<char*> args;
  constexpr std::string_view sizes_flag = "--sidebar_mib=";
  for (char* arg : std::span(argv, static_cast<std::size_t>(argc))) {
    const std::string_view text = arg;
    if (text.starts_with(sizes_flag)) {
      sizes = sizes_from(text.substr(sizes_flag.size()));
      if (sizes.empty()) {
        std::cerr << "bench-import: --sidebar_mib takes sizes in MiB from 1 to 64, separated by commas\n";
        return 2;
      }
    } else {
      args.push_back(arg);
    }
  }
  int arg_count = static_cast<int>(args.size());
  benchmark::Initialize(&arg_count, args.data());
  if (benchmark::ReportUnrecognizedArguments(arg_count, args.data())) return 2;

  std::string temporary = (std::filesystem::temp_directory_path() / "tavolin-bench-XXXXXX").string();
  if (::mkdtemp(temporary.data()) == nullptr) {
    std::cerr << "bench-import: cannot make a temporary folder\n";
    return 1;
  }
  const std::filesystem::path scratch(temporary);

  std::vector<Input> inputs(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Input& input = inputs[i];
    input.mib = sizes[i];
    input.bytes = tavolin_bench::synthetic_sidebar(input.mib * mebibyte);
    input.padded = simdjson::padded_string(input.bytes);
    input.folder = scratch / (std::to_string(input.mib) + "MiB");
    std::filesystem::create_directory(input.folder);
    std::ofstream(input.folder / "StorableSidebar.json", std::ios::binary)
        .write(input.bytes.data(), static_cast<std::streamsize>(input.bytes.size()));
    std::fprintf(stderr, "sidebar of %zu MiB: %zu bytes\n", input.mib, input.bytes.size());
    input.refused = refused_documents(input.bytes);
  }

  for (const Input& input : inputs) {
    const std::string size = std::to_string(input.mib) + "MiB";
    const auto add = [&](const std::string& name, void (*run)(benchmark::State&, const Input&)) {
      benchmark::RegisterBenchmark((name + "/" + size).c_str(), run, std::cref(input))
          ->Unit(benchmark::kMillisecond);
    };
    add("parse", bench_parse);
    add("to_json", bench_to_json);
    add("simdjson_dom", bench_simdjson);
    add("read_arc_folder", bench_read_arc_folder);
    for (const Refused& refused : input.refused) {
      const std::string name = std::string(refused.export_file ? "refused_read_export/" : "refused_parse/") +
                               refused.kind + "/" + size;
      benchmark::RegisterBenchmark(name.c_str(), bench_refused, std::cref(refused))
          ->Unit(benchmark::kMillisecond);
    }
  }

  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_ratios(reporter, inputs);

  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
