/*
 * Carries out a whole export with no command line: it finds Arc's folder, reads it, makes a
 * bookmarks file from the export, then saves both into Downloads and shows them. Each step that
 * fails prints its own message with advice and gives the exit status, ending the run there. The
 * desktop object supplies the folders and the window handling, while a write gate does the saving.
 * Whatever status comes back, the closing prompt follows, so the text can be read before the
 * window goes.
 */
#include "cli/double_click_export.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/exit_status.h"
#include "cli/terminal_text.h"
#include "cli/utf8_path.h"
#include "cli/write_refusal.h"
#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"
#include "core/front_end/write_gate.h"
#include "core/support/overloaded.h"

namespace tavolin::cli {

namespace {

using tavolin::client::ArcSidebarError;

namespace exit_status = tavolin::cli::exit_status;

// Whoever double-clicked has no command line in front of them; these say how to get one when only a command
// can go on.
constexpr std::string_view name_the_arc_folder =
    "If Arc is installed, open it once, quit it, then double-click tavolin-core.exe again.\n"
    "If your Arc folder is somewhere else (a copy or a backup), open a Command Prompt in the folder that\n"
    "holds tavolin-core.exe and run\n"
    "    tavolin-core export \"FOLDER\"\n"
    "naming that folder.\n";
constexpr std::string_view name_the_file =
    "To save the export somewhere else, open a Command Prompt in the folder that holds tavolin-core.exe and\n"
    "run\n"
    "    tavolin-core export -o \"FILE\"\n"
    "naming the file to write.\n";
constexpr std::string_view report_it = "Nothing was saved. Please report this, with the text above.\n";

// Prints and passes the status through, so a failing step can end with one return statement that
// keeps message and exit status together.
int said(std::ostream& out, int status, std::string_view text) {
  out << text;
  return status;
}

// Reached in two ways: the desktop names no Arc folder at all, or the folder it names turns out to
// hold no Arc data.
int no_arc_data(std::ostream& out) {
  return said(out, exit_status::no_arc_data,
              "Arc's sidebar was not found in %LOCALAPPDATA%\\Packages\\TheBrowserCompany.Arc_…\n" +
                  std::string(name_the_arc_folder));
}

int refused(std::ostream& out, const ArcSidebarError& error) {
  namespace cases = tavolin::client::arc_sidebar_error;
  // The visit has one handler per kind of error and no catch-all, so a kind added to the variant
  // stops this from compiling until it gets a message and a status here.
  return std::visit(
      tavolin::Overloaded{
          [&](const cases::NoArcData&) { return no_arc_data(out); },
          [&](const cases::NotReadable& refusal) {
            return said(out, exit_status::not_readable,
                        "Arc's sidebar could not be read (" + terminal_text(refusal.reason) +
                            "). Nothing was saved.\n"
                            "If Arc is open, quit it, then double-click tavolin-core.exe again.\n");
          },
          [&](const cases::UnknownForm& refusal) {
            return said(
                out, exit_status::unknown_form,
                "Arc's sidebar is in a form this tavolin-core does not know (" +
                    terminal_text(refusal.detail) +
                    "). Nothing was saved.\n"
                    "Arc may have changed how it keeps the sidebar: look for a newer tavolin-core, and "
                    "if there is none,\nplease report this, with the text above.\n");
          }},
      error.value());
}

// Serves both saves, with the Downloads folder as the place named, since no single file name was
// settled on when a save fails.
int not_saved(std::ostream& out, const std::string& where, const tavolin::front_end::NotWritten& failed) {
  return said(out, exit_status::not_written,
              "Could not save " + terminal_text(where) + " (" + terminal_text(why_not_written(failed)) +
                  ").\n" + std::string(name_the_file));
}

// Far more files of one name than anyone makes in a day; past it something other than the user's own files
// keeps every name taken.
constexpr int most_numbers = 100;

// "name.ext", then "name (2).ext", "name (3).ext" ...: nothing already in Downloads is ever replaced.
std::vector<std::string> numbered_names(std::string_view name) {
  // Only the last dot counts: "a.b.txt" splits into "a.b" and ".txt", giving "a.b (2).txt".
  // Without a dot the stem is the whole name, and the extension must be set to empty by hand,
  // because substr at npos would throw.
  const std::size_t dot = name.rfind('.');
  const std::string stem(name.substr(0, dot));
  const std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
  std::vector<std::string> names{std::string(name)};
  // The plain name stands first and counts as number one, so the numbers run from 2 to 100 and the
  // list holds 100 names.
  for (int number = 2; number <= most_numbers; ++number) {
    names.push_back(stem + " (" + std::to_string(number) + ")" + extension);
  }
  return names;
}

// The export and its bookmarks file, both made before anything is saved, so a refusal leaves nothing behind.
struct Files {
  tavolin::client::ArcSidebarExport exported;
  std::string bookmarks;
};

int export_into_downloads(DoubleClickDesktop& desktop, std::ostream& out,
                          const tavolin::CalendarDate& today) {
  const auto arc_folder = desktop.arc_folder();
  if (!arc_folder) return no_arc_data(out);
  Files files;
  try {
    files.exported = tavolin::client::readArcFolder(*arc_folder);
    // Made from the export's own bytes, so it has to follow the read. Its failures are caught
    // separately below, because by then Arc's data was read and the advice is to report the
    // problem.
    files.bookmarks = tavolin::client::bookmarksFromExport(files.exported.file);
  } catch (const ArcSidebarError& error) {
    return refused(out, error);
  } catch (const tavolin::client::ExportFileError& error) {
    return said(
        out, exit_status::unknown_form,
        "The export could not be made into a bookmarks file (" +
            terminal_text(std::get<tavolin::client::export_file_error::UnknownForm>(error.value()).detail) +
            ").\n" + std::string(report_it));
  } catch (const tavolin::client::CoreInternalError& error) {
    return said(
        out, exit_status::core_failed,
        "tavolin-core failed inside (" + terminal_text(error.message()) + ").\n" + std::string(report_it));
  }
  const auto& exported = files.exported;
  // Printed before the Downloads folder is looked up, so the user sees what was found even when
  // saving fails afterwards.
  out << tavolin::client::summarySentence(exported.spaces, tavolin::client::tabsShown(exported),
                                          exported.folders)
      << "\n";

  const auto downloads = desktop.downloads_folder();
  if (!downloads) {
    return said(
        out, exit_status::not_written,
        "Windows names no Downloads folder for you, so nothing was saved.\n" + std::string(name_the_file));
  }
  // With an error code passed in, is_directory does not throw: a folder that cannot be examined
  // gives false and is reported like a missing one.
  std::error_code unknown;
  if (!std::filesystem::is_directory(utf8_path(*downloads), unknown)) {
    return said(out, exit_status::not_written,
                "Your Downloads folder " + terminal_text(*downloads) +
                    " does not exist, so nothing was saved.\n" + std::string(name_the_file));
  }

  // The gate takes the list over by move, so every folder to be protected must be added before it
  // is built. The folder just read is added by itself as well as this user's Arc folders, so its
  // protection does not depend on being among them.
  tavolin::front_end::ProtectedFiles protected_files;
  protected_files.add_arc_folder(*arc_folder);
  protected_files.add_arc_folders_of_this_user();
  const tavolin::front_end::WriteGate gate(std::move(protected_files));
  const auto export_names =
      numbered_names(tavolin::client::suggestedFileName(today, tavolin::client::sidebarFileExtension()));
  // The candidates go in with the plain name first, and the result's path tells which one was
  // used; the messages must show that path, not the suggested name.
  const auto export_file = gate.save_new(*downloads, export_names, exported.file);
  if (!export_file) return not_saved(out, *downloads, export_file.error());
  const std::string& export_path = export_file.value().path;
  out << "Saved the export for Tavolin:\n    " << terminal_text(export_path) << "\n";

  // Numbered independently of the export, so the two can differ: the export may become "(2)" while
  // the bookmarks file keeps its plain name.
  const auto bookmarks_names = numbered_names(tavolin::client::suggestedBookmarksFileName(today));
  const auto bookmarks_file = gate.save_new(*downloads, bookmarks_names, files.bookmarks);
  // The export is already on disk and its path printed by now; it stays there, although the status
  // returned says that writing failed.
  if (!bookmarks_file) return not_saved(out, *downloads, bookmarks_file.error());
  out << "Saved a bookmarks file for other browsers:\n    " << terminal_text(bookmarks_file.value().path)
      << "\n";

  // Both files are saved at this point, so a folder that will not open only adds a line of text
  // and the status remains success.
  if (!desktop.show_in_folder(export_path)) {
    out << "The folder could not be opened to show them; open your Downloads folder to find them.\n";
  }
  return exit_status::success;
}

}  // namespace

int export_on_double_click(DoubleClickDesktop& desktop, std::ostream& out,
                           const tavolin::CalendarDate& today) {
  const int status = export_into_downloads(desktop, out, today);
  // Flushed before the wait, or the prompt could still sit in the stream's buffer while the
  // program is waiting for the key.
  out << "\nPress Enter to close this window.\n" << std::flush;
  desktop.wait_for_enter();
  return status;
}

}  // namespace tavolin::cli
