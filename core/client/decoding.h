#pragma once
// Turning what a core call handed back into the application's values. A buffer that does not hold exactly one
// value of the expected type (too short, bytes left over, an unknown case number) is a CoreInternalError, and
// so is an outcome code that is none of the three known ones. Text is decoded with repair, so it never fails.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/client/core_records.h"
#include "core/library/tavolin_core.h"

namespace tavolin_client {

using Bytes = std::span<const std::uint8_t>;

std::string decodeText(Bytes bytes);
ResolvedAddress decodeResolvedAddress(Bytes bytes);
ArcSidebarExport decodeArcSidebarExport(Bytes bytes);
ArcSidebarError decodeArcSidebarError(Bytes bytes);
std::string decodeBytes(Bytes bytes);
ExportFileError decodeExportFileError(Bytes bytes);
std::vector<std::uint64_t> decodeIds(Bytes bytes);

// Encodings of the arguments.
std::string encodeText(std::string_view text);
std::string encodeBytes(std::string_view bytes);
std::string encodeTabs(const std::vector<TabMemory>& tabs);

// The error an operation declares, if any.
enum class DeclaredError { none, arcSidebar, exportFile };

// What a call's outcome means for its caller: returns normally on success; throws the decoded declared error
// (a declared error from an operation that declares none is a CoreInternalError), or CoreInternalError for an
// internal failure (with its message) and for an unknown outcome code.
void checkOutcome(std::int8_t code, Bytes error, DeclaredError declared);

}  // namespace tavolin_client
