#include "core/library/constants.h"

namespace tavolin_core {

std::string_view arc_folder_in_home() {
  return "Library/Application Support/Arc";
}
std::string_view sidebar_file_extension() {
  return "json";
}
std::string_view core_version() {
  return "0.1.0";
}

}  // namespace tavolin_core
