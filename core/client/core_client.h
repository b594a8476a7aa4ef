#pragma once
// The application's side of the core library's C interface: the seven operations under their application
// names. Before the first call of the process the library's contract version and checksums are compared with
// the ones this client was built with; on a mismatch every call stops the process. Operations other than
// readArcFolder and bookmarksFromExport declare no error, so any failure of theirs also stops the process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/core_records.h"

namespace tavolin_client {

std::string coreVersion();
ResolvedAddress resolveAddress(std::string_view input);
std::string arcFolderInHome();
// Throws ArcSidebarError for the declared errors and CoreInternalError for any other failure of the call.
ArcSidebarExport readArcFolder(std::string_view folder);
std::string sidebarFileExtension();
std::vector<std::uint64_t> selectTabsToRest(const std::vector<TabMemory>& tabs, std::uint64_t budgetBytes);
// A saved export file as a bookmarks file for any browser. Throws ExportFileError when the bytes are not an
// export file and CoreInternalError for any other failure of the call.
std::string bookmarksFromExport(std::string_view exportFile);

}  // namespace tavolin_client
