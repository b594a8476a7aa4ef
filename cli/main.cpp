// tavolin-core: the core library's face for scripts and for checking, through the library's client like every
// other caller. Its exit statuses are in exit_status.h.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "cli/console_stream.h"
#include "cli/exit_status.h"
#include "cli/file_descriptor.h"
#include "cli/input_file.h"
#include "cli/preview_text.h"
#include "cli/standard_output.h"
#include "cli/summary.h"
#include "cli/tab_lines.h"
#include "cli/terminal_text.h"
#include "cli/utf8_text.h"
#include "cli/write_refusal.h"
#include "core/client/arc_folder.h"
#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "core/front_end/write_gate.h"
#include "core/support/local_date.h"
#include "core/support/overloaded.h"
#include "core/support/result.h"
#ifdef _WIN32
#include "cli/double_click_export.h"
#include "cli/windows_desktop.h"
#endif

namespace {

using tavolin::client::ArcSidebarBookmarks;
using tavolin::client::ArcSidebarError;
using tavolin::client::ArcSidebarExport;
using tavolin::client::CoreInternalError;

namespace exit_status = tavolin::cli::exit_status;

constexpr std::string_view usage_text =
    "usage: tavolin-core read-arc-folder FOLDER [--format tavolin|bookmarks [--with-unpinned]] [-o FILE]\n"
    "       tavolin-core export [FOLDER] [--format tavolin|bookmarks [--with-unpinned]] [-o FILE]\n"
    "       tavolin-core preview [FOLDER] [--json] [--format tavolin|bookmarks [--with-unpinned]]\n"
    "       tavolin-core bookmarks EXPORT_FILE [-o FILE]\n"
    "       tavolin-core resolve-address TEXT\n"
    "       tavolin-core select-tabs-to-rest --budget N   (tabs on standard input: \"id memoryBytes "
    "lastUsed\")\n"
    "       tavolin-core version | arc-folder-in-home | sidebar-file-extension\n"
    "--format names the file made (or previewed), the Tavolin export unless told; --with-unpinned adds each\n"
    "space's unpinned tabs, which only the bookmarks format has a place for.\n";

int usage() {
  std::cerr << usage_text;
  return exit_status::usage;
}

// What read-arc-folder and export write: the export file itself, or the bookmarks file made from it.
enum class Format { tavolin, bookmarks };

// One operand (a folder or a file), an optional "-o FILE" and, where allowed, "--format tavolin|bookmarks",
// in any order.
struct Operands {
  std::optional<std::string> folder;
  std::optional<std::string> output;
  std::optional<Format> format;
  bool with_unpinned = false;  // only with the bookmarks format
  bool json = false;           // only for preview
};

// Operands the command does not take: bad usage.
struct BadUsage {};

// A check that refused to go on, with the exit status it gives.
struct Refused {
  int status;
};

tavolin::Result<Operands, BadUsage> operands(std::span<const std::string> args, bool format_allowed,
                                             bool json_allowed = false) {
  Operands parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size() || parsed.output) return BadUsage{};
      parsed.output = args[++i];
    } else if (arg == "--format" && format_allowed) {
      if (i + 1 == args.size() || parsed.format) return BadUsage{};
      const std::string_view name = args[++i];
      if (name == "tavolin") {
        parsed.format = Format::tavolin;
      } else if (name == "bookmarks") {
        parsed.format = Format::bookmarks;
      } else {
        return BadUsage{};
      }
    } else if (arg == "--with-unpinned" && format_allowed && !parsed.with_unpinned) {
      parsed.with_unpinned = true;
    } else if (arg == "--json" && json_allowed && !parsed.json) {
      parsed.json = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return BadUsage{};
    } else if (!parsed.folder) {
      parsed.folder = args[i];
    } else {
      return BadUsage{};
    }
  }
  return parsed;
}

// On Windows a name cannot hold '"'; one that does is what cmd left of a quoted name ending in "\".
tavolin::Result<void, Refused> refuse_quoted_names(const Operands& parsed) {
  for (const auto* name : {&parsed.folder, &parsed.output}) {
    if (!*name) continue;
    if (const auto taken = tavolin::cli::name_without_quote(**name); !taken) {
      std::cerr << "tavolin-core: " << tavolin::cli::terminal_text(taken.error().message) << "\n";
      return Refused{exit_status::usage};
    }
  }
  return {};
}

// Prints the error as "NoArcData", "NotReadable: reason" or "UnknownForm: detail" and gives its exit code.
int report(const ArcSidebarError& error) {
  namespace cases = tavolin::client::arc_sidebar_error;
  return std::visit(tavolin::Overloaded{
                        [](const cases::NoArcData&) {
                          std::cerr << "NoArcData\n";
                          return exit_status::no_arc_data;
                        },
                        [](const cases::NotReadable& refusal) {
                          std::cerr << "NotReadable: " << tavolin::cli::terminal_text(refusal.reason) << "\n";
                          return exit_status::not_readable;
                        },
                        [](const cases::UnknownForm& refusal) {
                          std::cerr << "UnknownForm: " << tavolin::cli::terminal_text(refusal.detail) << "\n";
                          return exit_status::unknown_form;
                        }},
                    error.value());
}

int report(const tavolin::client::ExportFileError& error) {
  std::cerr << "UnknownForm: "
            << tavolin::cli::terminal_text(
                   std::get<tavolin::client::export_file_error::UnknownForm>(error.value()).detail)
            << "\n";
  return exit_status::unknown_form;
}

int report(const CoreInternalError& error) {
  std::cerr << "CoreInternalError: " << tavolin::cli::terminal_text(error.message()) << "\n";
  return exit_status::core_failed;
}

int report(const tavolin::cli::Unreadable& unreadable) {
  std::cerr << "NotReadable: " << tavolin::cli::terminal_text(unreadable.reason) << "\n";
  return exit_status::not_readable;
}

// Unpinned tabs have no place in the Tavolin export: asking for them with it is bad usage, said plainly, by
// every command that takes --format.
tavolin::Result<void, Refused> refuse_unpinned_without_bookmarks(const Operands& given) {
  if (!given.with_unpinned || given.format == Format::bookmarks) return {};
  std::cerr << "tavolin-core: --with-unpinned needs --format bookmarks: the Tavolin export has no place for "
               "unpinned tabs\n";
  return Refused{exit_status::usage};
}

// Calls the core, handing what it gives to `use`, or reports why it gave nothing.
template <class Call, class Use>
int with_arc_folder(Call&& call, Use&& use) {
  std::optional<decltype(call())> made;
  try {
    made.emplace(call());
  } catch (const ArcSidebarError& error) {
    return report(error);
  } catch (const CoreInternalError& error) {
    return report(error);
  }
  return use(*made);
}

// Reads the folder, handing the export to `use`, or reports why there is none.
template <class Use>
int with_export(const std::string& folder, Use&& use) {
  return with_arc_folder([&] { return tavolin::client::readArcFolder(folder); }, use);
}

int write_failed(const std::string& where, const std::string& why) {
  std::cerr << "tavolin-core: cannot write " << tavolin::cli::terminal_text(where) << ": "
            << tavolin::cli::terminal_text(why) << "\n";
  return exit_status::not_written;
}

int not_written(const std::string& where, const tavolin::front_end::NotWritten& why) {
  return write_failed(where, tavolin::cli::why_not_written(why));
}

using tavolin::cli::StandardOutput;
using tavolin::front_end::FileTarget;
using tavolin::front_end::WriteGate;

// Everything a command writes passes this gate, which knows what the command reads: the Arc folder, or the
// file (`bookmarks`), and every Arc folder of this user besides.
WriteGate gate_for(const std::optional<std::string>& arc_folder,
                   const std::optional<std::string>& file_read) {
  tavolin::front_end::ProtectedFiles protected_files;
  if (arc_folder) protected_files.add_arc_folder(*arc_folder);
  if (file_read) protected_files.add_file_read(*file_read);
  protected_files.add_arc_folders_of_this_user();
  return WriteGate(std::move(protected_files));
}

// Where a command's bytes go: the file it was told to write, or standard output. Both are admitted by the
// gate before anything is read.
struct Outputs {
  StandardOutput standard;
  std::optional<FileTarget> file;
  std::string file_named;  // as the user named it, for messages
};

tavolin::Result<Outputs, Refused> admitted(const WriteGate& gate, const std::optional<std::string>& file) {
  if (!tavolin::cli::admit_standard_error(gate)) return Refused{exit_status::not_written};
  auto standard = StandardOutput::admit(gate);
  if (!standard) return Refused{not_written("standard output", standard.error())};
  Outputs outputs{std::move(standard).value(), std::nullopt, file.value_or("")};
  if (file) {
    auto target = gate.admit(*file);
    if (!target) return Refused{not_written(*file, target.error())};
    outputs.file.emplace(std::move(target).value());
  }
  return outputs;
}

// The bytes into the file, or to standard output when there is none.
tavolin::Result<void, Refused> write_bytes(const WriteGate& gate, Outputs& outputs, std::string_view bytes) {
  if (outputs.file) {
    if (const auto saved = gate.save(*outputs.file, bytes); !saved) {
      return Refused{not_written(outputs.file_named, saved.error())};
    }
    return {};
  }
  if (const auto written = outputs.standard.write(bytes); !written) {
    return Refused{write_failed("standard output", written.error().why)};
  }
  return {};
}

// A command's status once everything on standard output is known to be written.
int finished(StandardOutput& standard, int status) {
  if (const auto flushed = standard.finish(); !flushed)
    return write_failed("standard output", flushed.error().why);
  return status;
}

// The bytes to write for the export in that format, handed to `use`, or the report of why there are none.
template <class Use>
int in_format(Format format, const std::string& export_file, Use&& use) {
  if (format == Format::tavolin) return use(export_file);
  std::string bookmarks;
  try {
    bookmarks = tavolin::client::bookmarksFromExport(export_file);
  } catch (const tavolin::client::ExportFileError& error) {
    return report(error);
  } catch (const CoreInternalError& error) {
    return report(error);
  }
  return use(bookmarks);
}

int read_arc_folder_command(std::span<const std::string> args) {
  const auto parsed = operands(args, true);
  if (!parsed || !parsed.value().folder) return usage();
  const Operands& given = parsed.value();
  if (auto checked = refuse_quoted_names(given); !checked) return checked.error().status;
  if (auto checked = refuse_unpinned_without_bookmarks(given); !checked) return checked.error().status;
  const WriteGate gate = gate_for(given.folder, std::nullopt);
  auto outputs = admitted(gate, given.output);
  if (!outputs) return outputs.error().status;
  Outputs& out = outputs.value();
  const auto written = [&](std::string_view bytes, const std::string& counts) {
    if (auto wrote = write_bytes(gate, out, bytes); !wrote) return wrote.error().status;
    std::cerr << counts << "\n";
    return finished(out.standard, exit_status::success);
  };
  if (given.with_unpinned) {
    return with_arc_folder(
        [&] { return tavolin::client::arcFolderBookmarks(*given.folder, 1); },
        [&](const ArcSidebarBookmarks& made) { return written(made.file, tavolin::cli::counts_line(made)); });
  }
  return with_export(*given.folder, [&](const ArcSidebarExport& exported) {
    return in_format(given.format.value_or(Format::tavolin), exported.file, [&](std::string_view bytes) {
      return written(bytes, tavolin::cli::counts_line(exported));
    });
  });
}

std::string todays_file_name(Format format) {
  const tavolin::CalendarDate today = tavolin::today();
  if (format == Format::bookmarks) return tavolin::client::suggestedBookmarksFileName(today);
  return tavolin::client::suggestedFileName(today, tavolin::client::sidebarFileExtension());
}

int export_command(std::span<const std::string> args) {
  const auto parsed = operands(args, true);
  if (!parsed) return usage();
  const Operands& given = parsed.value();
  if (auto checked = refuse_quoted_names(given); !checked) return checked.error().status;
  if (auto checked = refuse_unpinned_without_bookmarks(given); !checked) return checked.error().status;
  const Format format = given.format.value_or(Format::tavolin);
  const auto folder = given.folder ? given.folder : tavolin::client::usualArcFolder();
  if (!folder) return report(ArcSidebarError::noArcData());
  const WriteGate gate = gate_for(folder, std::nullopt);
  auto outputs = admitted(gate, given.output.value_or(todays_file_name(format)));
  if (!outputs) return outputs.error().status;
  Outputs& out = outputs.value();
  // The summary the window shows, then where the file is: Windows may name it otherwise than it was typed
  // ("name." is saved as "name").
  const auto saved = [&](std::string_view bytes, const std::string& summary) {
    if (auto wrote = write_bytes(gate, out, bytes); !wrote) return wrote.error().status;
    out.standard.text() << summary << "\n"
                        << "Saved " << tavolin::cli::terminal_text(out.file->path()) << "\n";
    return finished(out.standard, exit_status::success);
  };
  if (given.with_unpinned) {
    return with_arc_folder(
        [&] { return tavolin::client::arcFolderBookmarks(*folder, 1); },
        [&](const ArcSidebarBookmarks& made) {
          return saved(made.file,
                       tavolin::client::summarySentence(
                           made.spaces, std::uint64_t{made.pinnedTabs} + made.favorites, made.folders) +
                           "\n" + tavolin::client::unpinnedSentence(made.unpinned));
        });
  }
  return with_export(*folder, [&](const ArcSidebarExport& exported) {
    return in_format(format, exported.file, [&](std::string_view bytes) {
      return saved(bytes, tavolin::client::summarySentence(
                              exported.spaces, tavolin::client::tabsShown(exported), exported.folders));
    });
  });
}

int bookmarks_command(std::span<const std::string> args) {
  const auto parsed = operands(args, false);
  if (!parsed || !parsed.value().folder) return usage();
  const Operands& given = parsed.value();
  if (auto checked = refuse_quoted_names(given); !checked) return checked.error().status;
  const WriteGate gate = gate_for(std::nullopt, given.folder);
  auto outputs = admitted(gate, given.output);
  if (!outputs) return outputs.error().status;
  Outputs& out = outputs.value();
  const auto read = tavolin::cli::read_input_file(*given.folder);
  if (!read) return report(read.error());
  return in_format(Format::bookmarks, read.value(), [&](std::string_view bytes) {
    if (auto wrote = write_bytes(gate, out, bytes); !wrote) return wrote.error().status;
    return finished(out.standard, exit_status::success);
  });
}

// What an export of the folder would hold and what it leaves out, on standard output, written as it is made.
int preview_command(std::span<const std::string> args) {
  const auto parsed = operands(args, true, true);
  if (!parsed || parsed.value().output) return usage();
  const Operands& given = parsed.value();
  if (auto checked = refuse_quoted_names(given); !checked) return checked.error().status;
  if (auto checked = refuse_unpinned_without_bookmarks(given); !checked) return checked.error().status;
  const auto folder = given.folder ? given.folder : tavolin::client::usualArcFolder();
  if (!folder) return report(ArcSidebarError::noArcData());
  const WriteGate gate = gate_for(folder, std::nullopt);
  auto outputs = admitted(gate, std::nullopt);
  if (!outputs) return outputs.error().status;
  StandardOutput& standard = outputs.value().standard;
  const bool as_bookmarks = given.format == Format::bookmarks;
  return with_arc_folder(
      [&] {
        return tavolin::client::previewArcFolder(*folder, as_bookmarks ? 1 : 0, given.with_unpinned ? 1 : 0);
      },
      [&](const tavolin::client::ArcSidebarPreview& preview) {
        tavolin::cli::Pieces out([&](std::string_view block) { return standard.write(block); });
        if (given.json) {
          tavolin::cli::preview_json(preview, out);
        } else {
          tavolin::cli::preview_text(preview, given.with_unpinned, out);
        }
        if (const auto written = out.finish(); !written)
          return write_failed("standard output", written.error().why);
        return finished(standard, exit_status::success);
      });
}

// Standard output for the commands that read no Arc folder and no file: only Arc's own files are protected.
tavolin::Result<StandardOutput, Refused> plain_output() {
  const WriteGate gate = gate_for(std::nullopt, std::nullopt);
  if (!tavolin::cli::admit_standard_error(gate)) return Refused{exit_status::not_written};
  auto standard = StandardOutput::admit(gate);
  if (!standard) return Refused{not_written("standard output", standard.error())};
  return std::move(standard).value();
}

// A text argument the core would be handed that is not UTF-8: refused as bad usage.
int not_utf8(std::string_view what) {
  std::cerr << "tavolin-core: " << what << " is not UTF-8\n";
  return exit_status::usage;
}

int resolve_address_command(std::span<const std::string> args) {
  if (args.size() != 1) return usage();
  if (!tavolin::cli::is_utf8(args[0])) return not_utf8("the text");
  auto out = plain_output();
  if (!out) return out.error().status;
  const auto resolved = tavolin::client::resolveAddress(args[0]);
  if (const auto* load = std::get_if<tavolin::client::resolved_address::Load>(&resolved)) {
    out.value().text() << "load " << load->url << "\n";
  } else {
    out.value().text() << "notAnAddress\n";
  }
  return finished(out.value(), exit_status::success);
}

int select_tabs_to_rest_command(std::span<const std::string> args) {
  std::uint64_t budget = 0;
  if (args.size() != 2 || std::string_view(args[0]) != "--budget") return usage();
  const std::string_view digits = args[1];
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), budget);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return usage();
  auto out = plain_output();
  if (!out) return out.error().status;

  const auto tabs = tavolin::cli::read_tab_lines(std::cin);
  if (!tabs) {
    std::cerr << "tavolin-core: line " << tabs.error().number << ": " << tabs.error().why << "\n";
    return exit_status::usage;
  }
  for (const std::uint64_t id : tavolin::client::selectTabsToRest(tabs.value(), budget))
    out.value().text() << id << "\n";
  return finished(out.value(), exit_status::success);
}

int constant_command(std::string_view value, std::span<const std::string> args) {
  if (!args.empty()) return usage();
  auto out = plain_output();
  if (!out) return out.error().status;
  out.value().text() << value << "\n";
  return finished(out.value(), exit_status::success);
}

// The command named first, run; its exit status.
int run_command(std::span<const std::string> all) {
  if (all.size() < 2) {
#ifdef _WIN32
    // Explorer opened a console for this program alone: a double-click, with no command line to type into.
    if (tavolin::cli::console_is_own()) {
      tavolin::cli::WindowsDesktop desktop;
      return tavolin::cli::export_on_double_click(desktop, std::cout, tavolin::today());
    }
#endif
    return usage();
  }
  const std::string_view command = all[1];
  const auto rest = all.subspan(2);
  if (command == "read-arc-folder") return read_arc_folder_command(rest);
  if (command == "export") return export_command(rest);
  if (command == "bookmarks") return bookmarks_command(rest);
  if (command == "preview") return preview_command(rest);
  if (command == "resolve-address") return resolve_address_command(rest);
  if (command == "select-tabs-to-rest") return select_tabs_to_rest_command(rest);
  if (command == "version") return constant_command(tavolin::client::coreVersion(), rest);
  if (command == "arc-folder-in-home") return constant_command(tavolin::client::arcFolderInHome(), rest);
  if (command == "sidebar-file-extension")
    return constant_command(tavolin::client::sidebarFileExtension(), rest);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  tavolin::cli::show_text_on_consoles();
  tavolin::cli::binary_standard_streams();
  try {
    const std::vector<std::string> arguments = tavolin::cli::command_line(argc, argv);
    return run_command(arguments);
  } catch (const std::bad_alloc&) {
    // Memory ran out on this side of the core (the text to print, the values it returned): said as the core
    // says its own shortage, never an abort. Whatever was written to a file was swapped in whole or not at
    // all.
    std::cerr << "tavolin-core: out of memory\n";
    return exit_status::core_failed;
  }
}
