// bench-hostile-input: time and peak memory of reading documents made to hurt the import, beside harmless
// documents of the same count.
//
// Each case is written as StorableSidebar.json into a temporary folder, then read by a fresh process (this
// program again, started with --read FOLDER) through read_arc_folder, the library's whole operation: read the
// file, parse, render the export. That process reports its time and its peak resident memory (VmHWM), and
// this one prints them with the file's size and their ratio.
//
// Hash flooding: ids that all share one value of the standard library's std::hash<std::string_view>
// (libstdc++: a MurmurHash64A variant with the fixed seed 0xc70f6907). Each id is 16 bytes, two 8-byte words;
// the hash's state after a word is a bijection of the word and the state before, so for any first word a
// second word can be solved for that brings every id to the same state, and with it the same hash. Second
// words whose bytes are all below 0x80 are kept (about one in 256), so that each id is valid UTF-8 (written
// with JSON escapes where needed). The program checks the collisions against std::hash itself before using
// them.
//
// With --address-gib G it instead resolves one typed text of G GiB plus a few bytes ("a.example/" and then
// letters), which is an address however long it is.
//
// Usage: bench-hostile-input [--count N] [--mib M] [--only NAME] | --address-gib G

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/address/resolve_address.h"
#include "core/library/read_arc_folder.h"

namespace {

namespace fs = std::filesystem;

// --- the standard library's hash, its inverse step, and colliding ids -------------------------------------

constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
constexpr std::uint64_t std_hash_seed = 0xc70f6907;

std::uint64_t shift_mix(std::uint64_t v) {
  return v ^ (v >> 47);  // its own inverse on 64 bits
}

std::uint64_t inverse_of_odd(std::uint64_t a) {
  std::uint64_t x = a;  // Newton's iteration doubles the correct low bits each step
  for (int i = 0; i < 6; ++i) x *= 2 - a * x;
  return x;
}

std::uint64_t word_of(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The mixing of one 8-byte word, and its inverse.
std::uint64_t mixed(std::uint64_t word) {
  return shift_mix(word * mul) * mul;
}
std::uint64_t unmixed(std::uint64_t value) {
  const std::uint64_t inverse = inverse_of_odd(mul);
  return shift_mix(value * inverse) * inverse;
}

bool below_0x80(std::uint64_t word) {
  return (word & 0x8080808080808080ULL) == 0;
}

// `count` distinct 16-byte ids sharing one std::hash value.
std::vector<std::string> colliding_ids(std::size_t count) {
  constexpr std::uint64_t length = 16;
  const std::uint64_t start = std_hash_seed ^ (length * mul);
  const std::uint64_t target = 0x5eed5eed5eed5eedULL;  // the state before the second word's multiplication
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> ids;
  ids.reserve(count);
  for (std::uint64_t n = 0; ids.size() < count; ++n) {
    char first[8];
    std::uint64_t rest = n;
    for (char& c : first) {
      c = alphabet[rest % 62];
      rest /= 62;
    }
    const std::uint64_t after_first = (start ^ mixed(word_of(first))) * mul;
    const std::uint64_t second = unmixed(target ^ after_first);
    if (!below_0x80(second)) continue;
    std::string id(first, 8);
    id.append(reinterpret_cast<const char*>(&second), 8);
    ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<std::string> random_ids(std::size_t count) {
  std::mt19937_64 random(42);
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> ids(count, std::string(16, ' '));
  for (auto& id : ids)
    for (char& c : id) c = alphabet[random() % 62];
  return ids;
}

// --- documents -------------------------------------------------------------------------------------------

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A version-1 document with one container; `spaces`, `items` and the favourites are written by the callers.
struct Layout {
  std::function<void(std::ostream&)> spaces = [](std::ostream& out) {
    out << R"({"containerIDs": ["pinned", "p"]})";
  };
  std::function<void(std::ostream&)> items = [](std::ostream&) {};
  std::function<void(std::ostream&)> containers_before = [](std::ostream&) {};
};

void write_document(const fs::path& file, const Layout& layout) {
  std::ofstream out(file, std::ios::binary);
  out << R"({"version": 1, "sidebar": {"containers": [)";
  layout.containers_before(out);
  out << R"({"spaces": [)";
  layout.spaces(out);
  out << R"(], "items": [)";
  layout.items(out);
  out << "]}]}}";
}

// The pinned container "p" lists the ids; with `as_items`, each id is also a tab item.
Layout pinned_ids(const std::vector<std::string>& ids, bool as_items) {
  Layout layout;
  layout.items = [&ids, as_items](std::ostream& out) {
    out << R"({"id": "p", "childrenIds": [)";
    for (std::size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << json_string(ids[i]);
    out << "]}";
    if (!as_items) return;
    for (const auto& id : ids)
      out << R"(, {"id": )" << json_string(id) << R"(, "data": {"tab": {"savedURL": "https://a.example/"}}})";
  };
  return layout;
}

// Short distinct ids for the memory floods: base-62, no escapes needed.
std::string short_id(std::size_t n) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  do {
    id += alphabet[n % 62];
    n /= 62;
  } while (n != 0);
  return id;
}

// Repeats `piece(i)` until about `bytes` have been written.
std::function<void(std::ostream&)> flood(std::size_t bytes, std::function<std::string(std::size_t)> piece) {
  return [bytes, piece](std::ostream& out) {
    std::size_t written = 0;
    for (std::size_t i = 0; written < bytes; ++i) {
      const std::string text = (i ? "," : "") + piece(i);
      out << text;
      written += text.size();
    }
  };
}

// --- measuring --------------------------------------------------------------------------------------------

struct Reading {
  double milliseconds = 0;
  double peak_mib = 0;
  std::string outcome;
};

Reading read_in_fresh_process(const std::string& self, const fs::path& folder) {
  const std::string command = "'" + self + "' --read '" + folder.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  Reading reading;
  if (pipe == nullptr) return reading;
  char line[512] = {};
  if (std::fgets(line, sizeof line, pipe) != nullptr) {
    char outcome[256] = {};
    std::sscanf(line, "%lf %lf %255[^\n]", &reading.milliseconds, &reading.peak_mib, outcome);
    reading.outcome = outcome;
  }
  ::pclose(pipe);
  return reading;
}

double peak_resident_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

int read_folder(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  const auto result = tavolin::library::read_arc_folder(folder);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::string outcome = "refused";
  if (result) {
    const auto& exported = result.value();
    outcome = std::to_string(exported.pinnedTabs) + " tabs, " + std::to_string(exported.spaces) +
              " spaces, " + std::to_string(exported.skipped) + " skipped, export " +
              std::to_string(exported.file.size() / 1024) + " KiB";
  }
  std::printf("%.1f %.1f %s\n", took.count(), peak_resident_mib(), outcome.c_str());
  return 0;
}

}  // namespace

int resolve_long_text(std::size_t gib) {
  std::string text = "a.example/";
  text.resize((gib << 30) + 7, 'a');
  const auto start = std::chrono::steady_clock::now();
  const auto resolved = tavolin::address::resolve_address(text);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  const auto* load = std::get_if<tavolin::boundary::resolved_address::Load>(&resolved);
  std::printf("resolve_address of %zu bytes: %s in %.0f ms\n", text.size(),
              load != nullptr ? ("load " + load->url.substr(0, 24) + "... (" +
                                 std::to_string(load->url.size()) + " bytes)")
                                    .c_str()
                              : "notAnAddress",
              took.count());
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--read") return read_folder(argv[2]);
  if (argc == 3 && std::string_view(argv[1]) == "--address-gib") {
    return resolve_long_text(std::strtoull(argv[2], nullptr, 10));
  }
  std::size_t count = 400'000;
  std::size_t flood_mib = 60;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--count") count = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--mib") flood_mib = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--only") only = argv[i + 1];
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path folder = fs::temp_directory_path() / ("bench-hostile-input-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "StorableSidebar.json";

  const auto colliding = colliding_ids(count);
  const std::size_t first_hash = std::hash<std::string_view>{}(colliding.front());
  std::size_t sharing = 0;
  for (const auto& id : colliding) sharing += std::hash<std::string_view>{}(id) == first_hash ? 1U : 0U;
  std::printf("%zu colliding ids made; %zu share std::hash value %016zx\n\n", colliding.size(), sharing,
              first_hash);
  const auto random = random_ids(count);

  const std::size_t flood_bytes = flood_mib << 20;
  struct Case {
    std::string name;
    Layout layout;
  };
  std::vector<Case> cases;
  cases.push_back({"colliding ids listed in a pinned container", pinned_ids(colliding, false)});
  cases.push_back({"random ids listed in a pinned container", pinned_ids(random, false)});
  cases.push_back({"colliding ids as pinned tabs", pinned_ids(colliding, true)});
  cases.push_back({"random ids as pinned tabs", pinned_ids(random, true)});
  Layout empty_containers;
  empty_containers.containers_before = flood(flood_bytes, [](std::size_t) { return std::string("{}"); });
  empty_containers.containers_before = [inner = empty_containers.containers_before](std::ostream& out) {
    inner(out);
    out << ",";
  };
  cases.push_back({"empty containers", empty_containers});
  Layout tiny_items;
  tiny_items.items = flood(flood_bytes, [](std::size_t i) { return R"({"id":")" + short_id(i) + "\"}"; });
  cases.push_back({"tiny items", tiny_items});
  Layout bare_ids;
  bare_ids.items = flood(flood_bytes, [](std::size_t) { return std::string("\"\""); });
  cases.push_back({"bare ids", bare_ids});
  Layout references;
  references.items = [flood_bytes](std::ostream& out) {
    out << R"({"id": "p", "childrenIds": [)";
    flood(flood_bytes, [](std::size_t i) { return "\"" + short_id(i) + "\""; })(out);
    out << "]}";
  };
  cases.push_back({"references to missing ids", references});
  Layout tiny_tabs;
  tiny_tabs.items = [flood_bytes](std::ostream& out) {
    const std::size_t tabs = flood_bytes / 60;
    out << R"({"id":"p","childrenIds":[)";
    for (std::size_t i = 0; i < tabs; ++i) out << (i ? ",\"" : "\"") << short_id(i) << "\"";
    out << "]}";
    for (std::size_t i = 0; i < tabs; ++i)
      out << R"(,{"id":")" << short_id(i) << R"(","data":{"tab":{"savedURL":"http://a"}}})";
  };
  cases.push_back({"tiny pinned tabs", tiny_tabs});
  Layout deep_folders;
  deep_folders.items = [flood_bytes](std::ostream& out) {
    // Folders 31 deep, the deepest holding empty folders (the 32nd level, the last opened): each is written
    // at the deepest indentation.
    const std::size_t leaves = flood_bytes / 36;
    out << R"({"id":"p","childrenIds":["d0"]})";
    for (int depth = 0; depth < 30; ++depth)
      out << R"(,{"id":"d)" << depth << R"(","data":{"list":0},"childrenIds":["d)" << depth + 1 << "\"]}";
    out << R"(,{"id":"d30","data":{"list":0},"childrenIds":[)";
    for (std::size_t i = 0; i < leaves; ++i) out << (i ? ",\"" : "\"") << short_id(i) << "\"";
    out << "]}";
    for (std::size_t i = 0; i < leaves; ++i) out << R"(,{"id":")" << short_id(i) << R"(","data":{"list":0}})";
  };
  cases.push_back({"empty folders 32 deep", deep_folders});
  // Arrays nested as deep as the reader allows around long lists of strings; with a fault at the very end,
  // the structural skip gives up at that fault, and the arrays inside are then read byte by byte, not tried
  // again one level at a time.
  for (const bool faulty : {false, true}) {
    Layout nest;
    nest.containers_before = [flood_bytes, faulty](std::ostream& out) {
      constexpr int levels = 120;
      for (int level = 0; level < levels; ++level) out << '[';
      flood(flood_bytes, [](std::size_t) { return std::string(R"("abcdefgh\/abcdefgh\/")"); })(out);
      if (faulty) out << ",]";
      for (int level = 0; level < levels; ++level) out << ']';
      out << ',';
    };
    cases.push_back({faulty ? "nested arrays, a fault at the end" : "nested arrays", nest});
  }
  Layout empty_spaces;
  empty_spaces.spaces = flood(flood_bytes, [](std::size_t) { return std::string("{}"); });
  cases.push_back({"empty spaces", empty_spaces});

  std::printf("%-44s %10s %10s %11s %8s  %s\n", "case", "file MiB", "time ms", "peak MiB", "peak/file",
              "outcome");
  for (const Case& c : cases) {
    if (!only.empty() && c.name.find(only) == std::string::npos) continue;
    write_document(file, c.layout);
    const double file_mib = static_cast<double>(fs::file_size(file)) / (1 << 20);
    const Reading reading = read_in_fresh_process(self, folder);
    std::printf("%-44s %10.1f %10.1f %11.1f %8.1fx  %s\n", c.name.c_str(), file_mib, reading.milliseconds,
                reading.peak_mib, reading.peak_mib / file_mib, reading.outcome.c_str());
    std::fflush(stdout);
  }
  fs::remove_all(folder);
  return 0;
}
