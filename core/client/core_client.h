#pragma once
// The application's side of the core library's C interface: the six operations under their application names.
// Before the first call of the process the library's contract version and checksums are compared with the
// ones this client was built with; on a mismatch every call stops the process. Operations other than
// readArcFolder declare no error, so any failure of theirs also stops the process.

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

}  // namespace tavolin_client
