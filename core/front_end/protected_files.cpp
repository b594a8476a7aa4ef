/*
 * Collects the identities of files that must not be overwritten and of Arc folders, then tells
 * which kind of protected file a target is. The add methods must run before the questions, since
 * kind_of looks only at what has been gathered. A target is matched by identity first and by name
 * and folder second, which also covers a file that does not exist yet.
 */
#include "core/front_end/protected_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/client/arc_folder.h"
#include "core/support/ascii.h"

namespace tavolin::front_end {

namespace {

namespace fs = std::filesystem;

// Kept in lower case, as equal_ignoring_case expects of its second argument.
constexpr std::string_view sidebar_name = "storablesidebar.json";

bool equal_ignoring_case(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && starts_with_ignoring_case(text, lower);
}

// Going through char8_t makes the path read the bytes as UTF-8 instead of the platform's narrow
// encoding; text_of is the way back.
fs::path path_of(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

// Only the two ends are compared: "StorableSidebar.json" and "storable.json" match,
// "StorableSidebar.json.bak" does not.
bool is_arc_file_name(std::string_view name) {
  constexpr std::string_view extension = ".json";
  return starts_with_ignoring_case(name, "storable") && name.size() >= extension.size() &&
         equal_ignoring_case(name.substr(name.size() - extension.size()), extension);
}

void ProtectedFiles::add_arc_folder(const std::string& folder) {
  const auto identity = fileIdentity(folder);
  if (!identity) return;
  // The folder is recorded before it is listed, so its names are protected even when listing
  // fails. Adding it again keeps one folder entry but may repeat its files, which the lookup
  // tolerates.
  if (std::find(arc_folders_.begin(), arc_folders_.end(), *identity) == arc_folders_.end()) {
    arc_folders_.push_back(*identity);
  }
  // Those there now, by identity, so that a link or a hard link elsewhere is known for what it is too.
  std::error_code error;
  // The error_code forms report a failure instead of throwing; the loop then ends and keeps what
  // it has found.
  for (fs::directory_iterator entry(path_of(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = text_of(entry->path().filename());
    if (!is_arc_file_name(name)) continue;
    if (const auto file = fileIdentity(text_of(entry->path()))) {
      files_.push_back({*file, equal_ignoring_case(name, sidebar_name) ? ProtectedKind::arc_sidebar
                                                                       : ProtectedKind::arc_file});
    }
  }
}

void ProtectedFiles::add_arc_folders_of_this_user() {
  for (const std::string& folder : tavolin::client::arcFoldersOfThisUser()) add_arc_folder(folder);
}

void ProtectedFiles::add_file_read(const std::string& path) {
  if (const auto identity = fileIdentity(path)) files_.push_back({*identity, ProtectedKind::file_read});
}

std::optional<ProtectedKind> ProtectedFiles::kind_by_identity(const FileIdentity& file) const {
  // Arc's own kinds rank first: the sidebar read is Arc's sidebar before it is a file read.
  std::optional<ProtectedKind> found;
  // The whole list is searched, as one file may be listed under several kinds. The smaller enum
  // value wins, so the order of ProtectedKind matters: a file added as file_read and as
  // arc_sidebar is reported as arc_sidebar.
  for (const File& known : files_) {
    if (known.identity == file && (!found || known.kind < *found)) found = known.kind;
  }
  return found;
}

std::optional<ProtectedKind> ProtectedFiles::kind_by_name(const TargetPlace& place) const {
  // Either sign is enough: a sidebar beside the target, or a folder added earlier, even if its
  // sidebar is gone.
  const bool in_arc_folder =
      place.folder_holds_arc_sidebar ||
      std::find(arc_folders_.begin(), arc_folders_.end(), place.folder) != arc_folders_.end();
  if (!in_arc_folder || !is_arc_file_name(place.name)) return std::nullopt;
  return equal_ignoring_case(place.name, sidebar_name) ? ProtectedKind::arc_sidebar : ProtectedKind::arc_file;
}

std::optional<ProtectedKind> ProtectedFiles::kind_of(const TargetPlace& target) const {
  // Without an existing file there is no identity to compare, and the name alone decides.
  if (target.file) {
    if (const auto kind = kind_by_identity(*target.file)) return kind;
  }
  return kind_by_name(target);
}

std::optional<ProtectedKind> ProtectedFiles::kind_of(const FileIdentity& file,
                                                     const std::optional<TargetPlace>& place) const {
  if (const auto kind = kind_by_identity(file)) return kind;
  // With no place known, a file that matched no identity counts as unprotected.
  return place ? kind_by_name(*place) : std::nullopt;
}

}  // namespace tavolin::front_end
