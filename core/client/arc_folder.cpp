#include "core/client/arc_folder.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/client/core_client.h"
#include "core/client/front_end_rules.h"

#ifdef _WIN32
#include "core/client/known_folder.h"
#include "core/support/wide_text.h"
#endif

namespace tavolin_client {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view package_prefix = "TheBrowserCompany.Arc";
constexpr std::string_view usual_package = "TheBrowserCompany.Arc_ttt1ap7aakyb4";
constexpr std::string_view sidebar_file = "StorableSidebar.json";

// Package names are compared as Windows compares file names: ASCII letters in either case.
bool is_arc_package(const fs::path& name) {
  const auto text = name.u8string();
  if (text.size() < package_prefix.size()) return false;
  return std::equal(package_prefix.begin(), package_prefix.end(), text.begin(), [](char wanted, char8_t got) {
    const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return lower(static_cast<unsigned char>(wanted)) == lower(got);
  });
}

fs::path arc_folder_of(const fs::path& package) {
  return package / "LocalCache" / "Local" / "Arc";
}

// When the package's sidebar file was written; nothing when it has none.
std::optional<fs::file_time_type> sidebar_written(const fs::path& package) {
  std::error_code error;
  const auto written = fs::last_write_time(arc_folder_of(package) / sidebar_file, error);
  if (error) return std::nullopt;
  return written;
}

}  // namespace

fs::path arcFolderInLocalAppData(const fs::path& localAppData) {
  const fs::path packages = localAppData / "Packages";
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(packages, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code kind;
    if (is_arc_package(entry->path().filename()) && entry->is_directory(kind)) found.push_back(entry->path());
  }
  // The listing's order is the file system's; sorted, the choice between equals never varies.
  std::sort(found.begin(), found.end());
  std::optional<fs::path> newest;
  std::optional<fs::file_time_type> newest_time;
  for (const auto& package : found) {
    const auto written = sidebar_written(package);
    if (!newest || (written && (!newest_time || *written > *newest_time))) {
      newest = package;
      newest_time = written;
    }
  }
  return arc_folder_of(newest.value_or(packages / usual_package));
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

}  // namespace tavolin_client
