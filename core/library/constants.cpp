/*
 * Returns views of fixed text; the path and extension are literals, so those views never dangle.
 */
#include "core/library/constants.h"

#include "tavolin_version.h"

namespace tavolin::library {

std::string_view arc_folder_in_home() {
  return "Library/Application Support/Arc";
}
std::string_view sidebar_file_extension() {
  return "json";
}
std::string_view core_version() {
  return TAVOLIN_VERSION;
}

}  // namespace tavolin::library
