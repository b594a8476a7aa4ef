#pragma once
// Reads a saved export file back into its model, strictly: a "tavolin-sidebar" file of version 1 whose
// members are each of the kind the file's tables give them; members the tables do not name are passed over.
// Anything else is refused with one text that says what is wrong and where.

#include <string>
#include <string_view>

#include "core/import/sidebar_file.h"
#include "core/support/result.h"

namespace tavolin::import::file {

struct ExportRefusal {
  // "not JSON (line 1, column 3)", "spaces isn't a list (line 5, column 13)", …
  std::string text;

  friend bool operator==(const ExportRefusal&, const ExportRefusal&) = default;
};

tavolin::Result<SidebarFile, ExportRefusal> read_export(std::string_view bytes);

}  // namespace tavolin::import::file
