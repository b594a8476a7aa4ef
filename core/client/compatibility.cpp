#include "core/client/compatibility.h"

#include <array>
#include <cstdint>

#include "core/client/fatal.h"
#include "core/library/tavolin_core.h"
#include "tavolin_core_interface.h"

namespace tavolin_client {

namespace {

Verdict check() {
  if (tavolin_core_contract_version() != TAVOLIN_CORE_CONTRACT_VERSION) return Verdict::contractMismatch;
  struct Expected {
    std::uint16_t (*reported)();
    std::uint16_t built_with;
  };
  const std::array<Expected, 7> operations = {{
      {tavolin_core_checksum_core_version, TAVOLIN_CORE_CHECKSUM_CORE_VERSION},
      {tavolin_core_checksum_resolve_address, TAVOLIN_CORE_CHECKSUM_RESOLVE_ADDRESS},
      {tavolin_core_checksum_arc_folder_in_home, TAVOLIN_CORE_CHECKSUM_ARC_FOLDER_IN_HOME},
      {tavolin_core_checksum_read_arc_folder, TAVOLIN_CORE_CHECKSUM_READ_ARC_FOLDER},
      {tavolin_core_checksum_sidebar_file_extension, TAVOLIN_CORE_CHECKSUM_SIDEBAR_FILE_EXTENSION},
      {tavolin_core_checksum_select_tabs_to_rest, TAVOLIN_CORE_CHECKSUM_SELECT_TABS_TO_REST},
      {tavolin_core_checksum_bookmarks_from_export, TAVOLIN_CORE_CHECKSUM_BOOKMARKS_FROM_EXPORT},
  }};
  for (const Expected& operation : operations) {
    if (operation.reported() != operation.built_with) return Verdict::checksumMismatch;
  }
  return Verdict::compatible;
}

}  // namespace

Verdict compatibility() {
  static const Verdict verdict = check();  // initialised once, other first callers block until it is set
  return verdict;
}

void ensureCompatible() {
  switch (compatibility()) {
    case Verdict::compatible:
      return;
    case Verdict::contractMismatch:
      fatal("contract version mismatch: try cleaning and rebuilding your project");
    case Verdict::checksumMismatch:
      fatal("API checksum mismatch: try cleaning and rebuilding your project");
  }
}

}  // namespace tavolin_client
