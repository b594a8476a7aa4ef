#pragma once
// Reads Arc's sidebar file in a folder and converts it into the export file. Touches nothing but that one
// file, which it opens, reads whole (at most 64 MiB) and closes before converting; keeps no state.

#include <string>

#include "core/boundary/records.h"
#include "core/import/parse.h"
#include "core/support/result.h"

namespace tavolin::library {

// `folder` is used exactly as given: no tilde expansion, trimming or normalisation.
tavolin::Result<boundary::ArcSidebarExport, boundary::ArcSidebarError> read_arc_folder(std::string folder);

// The folder's sidebar file read whole and converted with `options`, its bytes released before this returns:
// what every operation on an Arc folder starts with.
tavolin::Result<import::arc::Parsed, boundary::ArcSidebarError> parse_arc_folder(
    const std::string& folder, const import::arc::ParseOptions& options);

// The sidebar file's path: "/" between folder and name unless the folder is empty or already ends in "/".
std::string sidebar_path(const std::string& folder);

}  // namespace tavolin::library
