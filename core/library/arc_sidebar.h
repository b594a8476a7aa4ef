#pragma once
// The records that read_arc_folder hands across the library's boundary: the export with its counts, or one of
// three errors.

#include <cstdint>
#include <string>
#include <variant>

namespace tavolin::library {

struct ArcSidebarExport {
  std::uint32_t spaces = 0;
  std::uint32_t pinnedTabs = 0;
  std::uint32_t folders = 0;
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;
  std::string file;  // the export file's bytes, to be written unchanged

  friend bool operator==(const ArcSidebarExport&, const ArcSidebarExport&) = default;
};

// No sidebar file at the folder: the file, or a folder on its path, does not exist.
struct NoArcData {
  friend bool operator==(const NoArcData&, const NoArcData&) = default;
};
// The file system refused to open, examine or read the file; `reason` names the kind of error.
struct NotReadable {
  std::string reason;
  friend bool operator==(const NotReadable&, const NotReadable&) = default;
};
// The file was read but is not a sidebar the import understands, is too large, or could not be rendered.
struct UnknownForm {
  std::string detail;
  friend bool operator==(const UnknownForm&, const UnknownForm&) = default;
};

using ArcSidebarError = std::variant<NoArcData, NotReadable, UnknownForm>;

}  // namespace tavolin::library
