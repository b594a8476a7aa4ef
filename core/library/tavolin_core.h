/* The core library's C interface: the only symbols libtavolin_core exports.
 *
 * Calls. Every operation returns its result as a TavolinCoreBuffer and reports its outcome in *status:
 *   TAVOLIN_CORE_SUCCESS           the buffer holds the encoded result;
 *   TAVOLIN_CORE_DECLARED_ERROR    status->error holds the encoded declared error (only read_arc_folder has
 * one); TAVOLIN_CORE_INTERNAL_FAILURE  status->error holds the failure's message as raw UTF-8 text. Outcome
 * codes are append-only and never renumbered. Nothing else ever leaves the library: no exception, no exit, no
 * output.
 *
 * Ownership. A buffer returned by the library, and status->error when it is not empty, belong to the caller,
 * who releases each exactly once with tavolin_core_buffer_free (freeing an empty buffer is allowed). Argument
 * buffers stay the caller's; the library reads them during the call only and keeps nothing.
 *
 * Encoding of values inside buffers (all integers big-endian):
 *   u32, u64         4 or 8 bytes
 *   text, bytes      u32 length, then that many bytes (text is UTF-8)
 *   list of T        u32 count, then each element
 *   record           its fields in declaration order
 *   enumeration      u32 case number counted from 1 in declaration order, then that case's payload fields
 * Arguments travel the same way: each argument buffer holds one encoded value. A buffer holds exactly one
 * value: a shorter buffer, bytes left over, or an unknown case number is a value that does not decode.
 *
 * The values:
 *   ArcSidebarExport  record { spaces u32, pinnedTabs u32, folders u32, favorites u32, skipped u32, file
 * bytes } ArcSidebarError   enumeration { 1 NoArcData, 2 NotReadable(reason text), 3 UnknownForm(detail text)
 * } ResolvedAddress   enumeration { 1 load(url text), 2 notAnAddress } TabMemory         record { id u64,
 * memoryBytes u64, lastUsed u64 }
 *
 * Compatibility. A caller built against this header compares tavolin_core_contract_version() and the six
 * checksums, in operation order, with the values it was built with before its first call. */
#ifndef TAVOLIN_CORE_H
#define TAVOLIN_CORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TavolinCoreBuffer {
  uint8_t* data;
  uint64_t length;
} TavolinCoreBuffer;

/* A view of caller-owned bytes, passed as an argument. */
typedef struct TavolinCoreBytes {
  const uint8_t* data;
  uint64_t length;
} TavolinCoreBytes;

enum { TAVOLIN_CORE_SUCCESS = 0, TAVOLIN_CORE_DECLARED_ERROR = 1, TAVOLIN_CORE_INTERNAL_FAILURE = 2 };

typedef struct TavolinCoreStatus {
  int8_t code;
  TavolinCoreBuffer error;
} TavolinCoreStatus;

uint32_t tavolin_core_contract_version(void);

uint16_t tavolin_core_checksum_core_version(void);
uint16_t tavolin_core_checksum_resolve_address(void);
uint16_t tavolin_core_checksum_arc_folder_in_home(void);
uint16_t tavolin_core_checksum_read_arc_folder(void);
uint16_t tavolin_core_checksum_sidebar_file_extension(void);
uint16_t tavolin_core_checksum_select_tabs_to_rest(void);

/* 1. -> text */
TavolinCoreBuffer tavolin_core_core_version(TavolinCoreStatus* status);
/* 2. input: text -> ResolvedAddress */
TavolinCoreBuffer tavolin_core_resolve_address(TavolinCoreBytes input, TavolinCoreStatus* status);
/* 3. -> text */
TavolinCoreBuffer tavolin_core_arc_folder_in_home(TavolinCoreStatus* status);
/* 4. folder: text -> ArcSidebarExport, declared error ArcSidebarError */
TavolinCoreBuffer tavolin_core_read_arc_folder(TavolinCoreBytes folder, TavolinCoreStatus* status);
/* 5. -> text */
TavolinCoreBuffer tavolin_core_sidebar_file_extension(TavolinCoreStatus* status);
/* 6. tabs: list of TabMemory, budgetBytes: u64 -> list of u64 */
TavolinCoreBuffer tavolin_core_select_tabs_to_rest(TavolinCoreBytes tabs, uint64_t budget_bytes,
                                                   TavolinCoreStatus* status);

void tavolin_core_buffer_free(TavolinCoreBuffer buffer);

#ifdef __cplusplus
}
#endif

#endif /* TAVOLIN_CORE_H */
