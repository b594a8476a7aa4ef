// tavolin-core: the core library's face for scripts and for checking. Exit codes: 0 success, 1 the output
// could not be written, 2 bad usage, 3 no Arc data, 4 not readable, 5 unknown form.

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "cli/summary.h"
#include "core/library/constants.h"
#include "core/library/read_arc_folder.h"

namespace {

using tavolin_core::import::ArcSidebarError;
using tavolin_core::import::ArcSidebarExport;

constexpr int exit_write_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage_text =
    "usage: tavolin-core read-arc-folder FOLDER [-o FILE]\n"
    "       tavolin-core export [FOLDER] [-o FILE]\n"
    "       tavolin-core version | arc-folder-in-home | sidebar-file-extension\n";

int usage() {
  std::cerr << usage_text;
  return exit_usage;
}

// A folder operand and an optional "-o FILE", in either order.
struct Operands {
  std::optional<std::string> folder;
  std::optional<std::string> output;
};

std::optional<Operands> operands(std::span<char* const> args) {
  Operands parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size() || parsed.output) return std::nullopt;
      parsed.output = args[++i];
    } else if (arg.starts_with("-") && arg != "-") {
      return std::nullopt;
    } else if (!parsed.folder) {
      parsed.folder = std::string(arg);
    } else {
      return std::nullopt;
    }
  }
  return parsed;
}

// Prints the error as "NoArcData", "NotReadable: reason" or "UnknownForm: detail" and gives its exit code.
int report(const ArcSidebarError& error) {
  struct Reporter {
    int operator()(const tavolin_core::import::NoArcData&) const {
      std::cerr << "NoArcData\n";
      return 3;
    }
    int operator()(const tavolin_core::import::NotReadable& e) const {
      std::cerr << "NotReadable: " << e.reason << "\n";
      return 4;
    }
    int operator()(const tavolin_core::import::UnknownForm& e) const {
      std::cerr << "UnknownForm: " << e.detail << "\n";
      return 5;
    }
  };
  return std::visit(Reporter{}, error);
}

int write_failed(const std::string& where, const std::string& why) {
  std::cerr << "tavolin-core: cannot write " << where << ": " << why << "\n";
  return exit_write_failed;
}

int read_arc_folder_command(std::span<char* const> args) {
  const auto parsed = operands(args);
  if (!parsed || !parsed->folder) return usage();
  auto result = tavolin_core::import::read_arc_folder(*parsed->folder);
  if (!result) return report(result.error());
  const ArcSidebarExport& exported = result.value();
  const auto failed = parsed->output ? tavolin_cli::write_file(*parsed->output, exported.file)
                                     : tavolin_cli::write_standard_output(exported.file);
  if (failed) return write_failed(parsed->output.value_or("standard output"), *failed);
  std::cerr << tavolin_cli::counts_line(exported) << "\n";
  return 0;
}

// The user's real home folder: the user database first, $HOME if it has no entry.
std::string real_home_folder() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

std::string todays_file_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return tavolin_cli::suggested_file_name(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                          std::string(tavolin_core::sidebar_file_extension()));
}

int export_command(std::span<char* const> args) {
  const auto parsed = operands(args);
  if (!parsed) return usage();
  const std::string folder =
      parsed->folder.value_or(real_home_folder() + "/" + std::string(tavolin_core::arc_folder_in_home()));
  auto result = tavolin_core::import::read_arc_folder(folder);
  if (!result) return report(result.error());
  const std::string target = parsed->output.value_or(todays_file_name());
  if (const auto failed = tavolin_cli::write_file_atomically(target, result.value().file)) {
    return write_failed(target, *failed);
  }
  std::cout << tavolin_cli::found_summary(result.value()) << "\n";
  return 0;
}

int constant_command(std::string_view value, std::span<char* const> args) {
  if (!args.empty()) return usage();
  std::cout << value << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> all(argv, static_cast<std::size_t>(argc));
  if (all.size() < 2) return usage();
  const std::string_view command = all[1];
  const auto rest = all.subspan(2);
  if (command == "read-arc-folder") return read_arc_folder_command(rest);
  if (command == "export") return export_command(rest);
  if (command == "version") return constant_command(tavolin_core::core_version(), rest);
  if (command == "arc-folder-in-home") return constant_command(tavolin_core::arc_folder_in_home(), rest);
  if (command == "sidebar-file-extension") return constant_command(tavolin_core::sidebar_file_extension(), rest);
  return usage();
}
