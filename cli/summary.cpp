#include "cli/summary.h"

#include <cstdio>

namespace tavolin_cli {

namespace {

std::string phrase(std::uint64_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string counts_line(const tavolin_client::ArcSidebarExport& e) {
  return "spaces " + std::to_string(e.spaces) + ", pinnedTabs " + std::to_string(e.pinnedTabs) +
         ", folders " + std::to_string(e.folders) + ", favorites " + std::to_string(e.favorites) +
         ", skipped " + std::to_string(e.skipped);
}

std::string found_summary(const tavolin_client::ArcSidebarExport& e) {
  const std::uint64_t tabs = std::uint64_t{e.pinnedTabs} + e.favorites;
  return "Found " + phrase(e.spaces, "Arc Space", "Arc Spaces") + ", " +
         phrase(tabs, "pinned tab", "pinned tabs") + " and " + phrase(e.folders, "folder", "folders") + ".";
}

std::string suggested_file_name(int year, int month, int day, const std::string& extension) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  return "Arc export " + std::string(date) + "." + extension;
}

}  // namespace tavolin_cli
