#pragma once
// The operations of the C interface as the library runs them, one for each function of tavolin_core.h with
// the same arguments and the same contract. The exported functions only forward here, so that the code behind
// them, and what it instantiates from the standard library, stays inside the library's archive.

#include "core/library/tavolin_core.h"

namespace tavolin_core {

TavolinCoreBuffer call_core_version(TavolinCoreStatus* status);
TavolinCoreBuffer call_resolve_address(TavolinCoreBytes input, TavolinCoreStatus* status);
TavolinCoreBuffer call_arc_folder_in_home(TavolinCoreStatus* status);
TavolinCoreBuffer call_read_arc_folder(TavolinCoreBytes folder, TavolinCoreStatus* status);
TavolinCoreBuffer call_sidebar_file_extension(TavolinCoreStatus* status);
TavolinCoreBuffer call_select_tabs_to_rest(TavolinCoreBytes tabs, uint64_t budget_bytes,
                                           TavolinCoreStatus* status);
TavolinCoreBuffer call_bookmarks_from_export(TavolinCoreBytes export_file, TavolinCoreStatus* status);
void free_buffer(TavolinCoreBuffer buffer);

}  // namespace tavolin_core
