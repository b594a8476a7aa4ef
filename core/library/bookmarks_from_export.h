#pragma once
// A saved export file as a bookmarks file for any browser: the export is read strictly and rendered in one
// pass. Pure; any thread.

#include <string>
#include <string_view>

#include "core/boundary/records.h"
#include "core/support/result.h"

namespace tavolin::library {

// UnknownForm's detail says what is wrong and where, e.g. "spaces isn't a list (line 5, column 13)".
tavolin::Result<std::string, boundary::ExportFileError> bookmarks_from_export(std::string_view export_bytes);

}  // namespace tavolin::library
