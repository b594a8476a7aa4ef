/*
 * Builds the sentences, file names and home path shown to the user, each as a fresh string. The
 * sentence builders leave the choice of noun to countOf, both file names go through dated, and the
 * home lookup asks the platform's user database before the environment.
 */
#include "core/client/front_end_rules.h"

#ifdef _WIN32
#include "core/client/known_folder.h"
#include "core/support/wide_text.h"
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace tavolin::client {

namespace {

std::string dated(std::string_view stem, const CalendarDate& date, std::string_view extension) {
  char day[48];
  // Zero padding keeps the width fixed, so month 1 and day 9 come out as 01 and 09 and names with
  // the same stem sort by date.
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
  return std::string(stem) + " " + day + "." + std::string(extension);
}

}  // namespace

std::string countOf(std::uint64_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

std::uint64_t tabsShown(const ArcSidebarExport& exported) {
  // The first operand is widened before the addition; 4294967295 pinned tabs and 1 favourite give
  // 4294967296, not 0.
  return std::uint64_t{exported.pinnedTabs} + exported.favorites;
}

std::string summarySentence(std::uint64_t spaces, std::uint64_t tabs, std::uint64_t folders) {
  return "Found " + countOf(spaces, "Arc Space", "Arc Spaces") + ", " +
         countOf(tabs, "pinned tab", "pinned tabs") + " and " + countOf(folders, "folder", "folders") + ".";
}

std::string unpinnedSentence(const UnpinnedCounts& unpinned) {
  return "Unpinned: " + countOf(unpinned.tabs, "tab", "tabs") + " and " +
         countOf(unpinned.folders, "folder", "folders") + "; " +
         countOf(unpinned.skipped, "entry", "entries") + " left out.";
}

std::string suggestedFileName(const CalendarDate& date, std::string_view extension) {
  return dated("Arc export", date, extension);
}

std::string suggestedBookmarksFileName(const CalendarDate& date) {
  return dated("Arc bookmarks", date, "html");
}

std::string realHomeFolder() {
#ifdef _WIN32
  if (const auto profile = knownFolder(FOLDERID_Profile)) return tavolin::utf8_from_wide(*profile);
#else
  if (const passwd* entry = ::getpwuid(::getuid());
      entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0') {
    // Copied into the returned string, since getpwuid's record may be overwritten by a later
    // lookup.
    return entry->pw_dir;
  }
#endif
  // Reached on both platforms when the lookup above gave nothing; an empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return "/";
}

}  // namespace tavolin::client
