// The exported functions of the C interface. Built once for each set of interface values (the real one and
// the mismatched ones the compatibility tests load), so only the values live here; every operation forwards
// to the library's own code.

#include "core/library/operations.h"
#include "core/library/tavolin_core.h"
#include "tavolin_core_interface.h"

extern "C" {

uint32_t tavolin_core_contract_version(void) {
  return TAVOLIN_CORE_CONTRACT_VERSION;
}

uint16_t tavolin_core_checksum_core_version(void) {
  return TAVOLIN_CORE_CHECKSUM_CORE_VERSION;
}
uint16_t tavolin_core_checksum_resolve_address(void) {
  return TAVOLIN_CORE_CHECKSUM_RESOLVE_ADDRESS;
}
uint16_t tavolin_core_checksum_arc_folder_in_home(void) {
  return TAVOLIN_CORE_CHECKSUM_ARC_FOLDER_IN_HOME;
}
uint16_t tavolin_core_checksum_read_arc_folder(void) {
  return TAVOLIN_CORE_CHECKSUM_READ_ARC_FOLDER;
}
uint16_t tavolin_core_checksum_sidebar_file_extension(void) {
  return TAVOLIN_CORE_CHECKSUM_SIDEBAR_FILE_EXTENSION;
}
uint16_t tavolin_core_checksum_select_tabs_to_rest(void) {
  return TAVOLIN_CORE_CHECKSUM_SELECT_TABS_TO_REST;
}
uint16_t tavolin_core_checksum_bookmarks_from_export(void) {
  return TAVOLIN_CORE_CHECKSUM_BOOKMARKS_FROM_EXPORT;
}

TavolinCoreBuffer tavolin_core_core_version(TavolinCoreStatus* status) {
  return tavolin_core::call_core_version(status);
}

TavolinCoreBuffer tavolin_core_resolve_address(TavolinCoreBytes input, TavolinCoreStatus* status) {
  return tavolin_core::call_resolve_address(input, status);
}

TavolinCoreBuffer tavolin_core_arc_folder_in_home(TavolinCoreStatus* status) {
  return tavolin_core::call_arc_folder_in_home(status);
}

TavolinCoreBuffer tavolin_core_read_arc_folder(TavolinCoreBytes folder, TavolinCoreStatus* status) {
  return tavolin_core::call_read_arc_folder(folder, status);
}

TavolinCoreBuffer tavolin_core_sidebar_file_extension(TavolinCoreStatus* status) {
  return tavolin_core::call_sidebar_file_extension(status);
}

TavolinCoreBuffer tavolin_core_select_tabs_to_rest(TavolinCoreBytes tabs, uint64_t budget_bytes,
                                                   TavolinCoreStatus* status) {
  return tavolin_core::call_select_tabs_to_rest(tabs, budget_bytes, status);
}

TavolinCoreBuffer tavolin_core_bookmarks_from_export(TavolinCoreBytes export_file,
                                                     TavolinCoreStatus* status) {
  return tavolin_core::call_bookmarks_from_export(export_file, status);
}

void tavolin_core_buffer_free(TavolinCoreBuffer buffer) {
  tavolin_core::free_buffer(buffer);
}

}  // extern "C"
