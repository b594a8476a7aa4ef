#pragma once
// The library's fixed answers: where Arc keeps its data inside a home folder, the export file's extension and
// the library's version.

#include <cstddef>
#include <string_view>

namespace tavolin::library {

inline constexpr std::string_view sidebar_file_name = "StorableSidebar.json";
inline constexpr std::size_t size_limit = 64 * 1024 * 1024;  // a file of exactly this size is accepted
inline constexpr std::size_t read_cap = size_limit + 1;
inline constexpr std::string_view over_size_detail = "over 64 MB";
inline constexpr std::string_view render_failure_detail = "the sidebar file couldn't be written";

// "Library/Application Support/Arc": relative to a home folder, no leading or trailing "/".
std::string_view arc_folder_in_home();
// "json", without a dot.
std::string_view sidebar_file_extension();
// The project's version, from project() in CMakeLists.txt: "0.1.0".
std::string_view core_version();

}  // namespace tavolin::library
