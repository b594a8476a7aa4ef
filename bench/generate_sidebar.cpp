// bench-generate-sidebar SIZE_MIB OUT_FOLDER [SEED]: writes OUT_FOLDER/StorableSidebar.json, a made-up Arc
// sidebar of about SIZE_MIB mebibytes (never more), the same bytes for the same size and seed. The folder is
// created if it is missing, so that it can be handed to `tavolin-core read-arc-folder` straight away.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/synthetic_sidebar.h"

namespace {

constexpr std::size_t mebibyte = 1024 * 1024;

template <class Number>
std::optional<Number> parsed_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int usage() {
  std::cerr << "usage: bench-generate-sidebar SIZE_MIB OUT_FOLDER [SEED]\n"
               "       SIZE_MIB from 1 to 1024; SEED a whole number (default "
            << tavolin_bench::default_sidebar_seed << ")\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> args(argv, static_cast<std::size_t>(argc));
  if (args.size() < 3 || args.size() > 4) return usage();
  const auto size_mib = parsed_number<std::size_t>(args[1]);
  if (!size_mib || *size_mib < 1 || *size_mib > 1024) return usage();
  std::uint64_t seed = tavolin_bench::default_sidebar_seed;
  if (args.size() == 4) {
    const auto given = parsed_number<std::uint64_t>(args[3]);
    if (!given) return usage();
    seed = *given;
  }

  const std::filesystem::path folder(args[2]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "bench-generate-sidebar: cannot create " << folder.string() << ": " << error.message()
              << "\n";
    return 1;
  }
  const std::string bytes = tavolin_bench::synthetic_sidebar(*size_mib * mebibyte, seed);
  const std::filesystem::path file = folder / "StorableSidebar.json";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "bench-generate-sidebar: cannot write " << file.string() << "\n";
    return 1;
  }
  std::cout << file.string() << ": " << bytes.size() << " bytes\n";
  return 0;
}
