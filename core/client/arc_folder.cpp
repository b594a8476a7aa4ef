/*
 * Works out where Arc's data folder lies and which of several to prefer. On Windows the packages
 * folder is listed, names are matched by prefix, and the folder with the latest sidebar write time
 * is chosen; elsewhere the path is the real home folder joined with a fixed relative one. File
 * system errors are not reported: a folder that cannot be listed counts as empty, and a sidebar
 * whose time cannot be read counts as having none.
 */
#include "core/client/arc_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"

#ifdef _WIN32
#include <windows.h>

#include "core/client/known_folder.h"
#include "core/support/wide_text.h"
#endif

namespace tavolin::client {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view package_prefix = "TheBrowserCompany.Arc";
constexpr std::string_view usual_package = "TheBrowserCompany.Arc_ttt1ap7aakyb4";
constexpr std::string_view sidebar_file = "StorableSidebar.json";

// Package names are compared as Windows compares file names: ASCII letters in either case.
bool is_arc_package(const fs::path& name) {
  const auto text = name.u8string();
  // Must come before std::equal, which reads as many characters of text as the prefix has.
  if (text.size() < package_prefix.size()) return false;
  return std::equal(package_prefix.begin(), package_prefix.end(), text.begin(), [](char wanted, char8_t got) {
    const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return lower(static_cast<unsigned char>(wanted)) == lower(got);
  });
}

fs::path arc_folder_of(const fs::path& package) {
  return package / "LocalCache" / "Local" / "Arc";
}

// When the folder's sidebar file was written, to the file system's full precision (Windows: 100 ns, where
// the C runtime's stat gives whole seconds); nothing when it has none or something else holds that name.
std::optional<std::int64_t> sidebar_written(const fs::path& arc_folder) {
  const fs::path sidebar = arc_folder / sidebar_file;
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(sidebar.c_str(), GetFileExInfoStandard, &data) == 0) return std::nullopt;
  if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return std::nullopt;
  // The two halves form one count of 100 ns steps. The other branch counts nanoseconds from its
  // own clock's epoch, so these values are only good for comparing folders within one run.
  return static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                   data.ftLastWriteTime.dwLowDateTime);
#else
  std::error_code error;
  if (!fs::is_regular_file(sidebar, error)) return std::nullopt;
  const auto written = fs::last_write_time(sidebar, error);
  if (error) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
#endif
}

}  // namespace

std::vector<fs::path> arcFoldersInLocalAppData(const fs::path& localAppData) {
  const fs::path packages = localAppData / "Packages";
  std::vector<fs::path> found;
  std::error_code error;
  // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and what
  // was found so far is kept.
  for (fs::directory_iterator entry(packages, error), end; !error && entry != end; entry.increment(error)) {
    // Separate from `error`, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code kind;
    if (is_arc_package(entry->path().filename()) && entry->is_directory(kind)) found.push_back(entry->path());
  }
  // The listing's order is the file system's; sorted, the choice between equals never varies.
  std::sort(found.begin(), found.end());
  // Nothing checks that the inner folder exists; sidebar_written finds that out later.
  for (auto& package : found) package = arc_folder_of(package);
  return found;
}

fs::path arcFolderInLocalAppData(const fs::path& localAppData) {
  std::optional<fs::path> newest;
  std::optional<std::int64_t> newest_time;
  for (const auto& folder : arcFoldersInLocalAppData(localAppData)) {
    const auto written = sidebar_written(folder);
    // The first folder is taken even without a sidebar, and a later one replaces it only with a
    // strictly newer time. With times none, 5, 5 and 3, the second folder wins; if none has a
    // time, the first in sorted order stays.
    if (!newest || (written && (!newest_time || *written > *newest_time))) {
      newest = folder;
      newest_time = written;
    }
  }
  return newest.value_or(arc_folder_of(localAppData / "Packages" / usual_package));
}

std::string sidebarFileIn(const std::string& folder) {
  // Joined as the core joins it: a "\\?\" folder takes only "\" between names.
  if (folder.empty()) return std::string(sidebar_file);
#ifdef _WIN32
  // A single backslash anywhere in the folder selects the backslash, so "C:\Arc" gets one and
  // "C:/Arc" a slash.
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  // Only on Windows does a trailing backslash count as a separator; elsewhere it is an ordinary
  // character of a file name.
  if (folder.back() == '\\') return folder + std::string(sidebar_file);
#else
  const char separator = '/';
#endif
  if (folder.back() == '/') return folder + std::string(sidebar_file);
  return folder + separator + std::string(sidebar_file);
}

std::optional<std::string> usualArcFolder() {
#ifdef _WIN32
  const auto local = knownFolder(FOLDERID_LocalAppData);
  if (!local) return std::nullopt;
  return tavolin::utf8_from_wide(arcFolderInLocalAppData(fs::path(*local)).native());
#else
  return realHomeFolder() + "/" + arcFolderInHome();
#endif
}

std::vector<std::string> arcFoldersOfThisUser() {
  // The home folder's place comes first and is listed on every system, whether or not it exists.
  std::vector<std::string> folders{realHomeFolder() + "/" + arcFolderInHome()};
#ifdef _WIN32
  // Without a local application data folder the list simply stays at the one entry.
  if (const auto local = knownFolder(FOLDERID_LocalAppData)) {
    for (const auto& folder : arcFoldersInLocalAppData(fs::path(*local))) {
      folders.push_back(tavolin::utf8_from_wide(folder.native()));
    }
  }
#endif
  return folders;
}

}  // namespace tavolin::client
