/* The core library's C interface: the only symbols libtavolin_core exports. Plain C (C99 or later, or C++);
 * nothing in it depends on the platform beyond <stdint.h>.
 *
 * Calls. Every operation returns its result as a TavolinCoreBuffer and reports its outcome in *status, which
 * it always sets, whatever happens: */
/* clang-format off */
/*
 *   status->code                   returned buffer      status->error
 *   -----------------------------  -------------------  -----------------------------------------------------
 *   TAVOLIN_CORE_SUCCESS           the encoded result   empty
 *   TAVOLIN_CORE_DECLARED_ERROR    empty                the encoded declared error (read_arc_folder and
 *                                                       bookmarks_from_export only)
 *   TAVOLIN_CORE_INTERNAL_FAILURE  empty                the failure's message as raw UTF-8 text; empty when
 *                                                       not even the message could be allocated
 */
/* clang-format on */
/* Outcome codes are append-only and never renumbered. Nothing else ever leaves the library: no exception, no
 * exit, no output. The library keeps no state between calls, so calls may run on any threads at once.
 *
 * Buffers. An empty buffer is {NULL, 0}; a non-empty one has non-NULL data. A buffer returned by the library,
 * and status->error when it is not empty, belong to the caller, who releases each exactly once with
 * tavolin_core_buffer_free. Argument buffers (TavolinCoreBytes) stay the caller's: the library reads them
 * during the call only and keeps nothing. An argument's data may be NULL only when its length is 0; otherwise
 * it points to at least `length` readable bytes.
 *
 * Values. Each argument buffer holds exactly one encoded value, and so does each result: a shorter buffer,
 * bytes left over, or an unknown case number is a value that does not decode. An argument that does not
 * decode (an empty buffer among them) makes the call an internal failure whose message names the argument.
 * The encoding, all integers big-endian: */
/* clang-format off */
/*
 *   u32, u64       4 or 8 bytes
 *   text, bytes    u32 length, then that many bytes (text is UTF-8)
 *   list of T      u32 count, then each element
 *   record         its fields in declaration order
 *   enumeration    u32 case number counted from 1 in declaration order, then that case's payload fields
 *
 * The values:
 *
 *   ArcSidebarExport   record       { spaces u32, pinnedTabs u32, folders u32, favorites u32, skipped u32,
 *                                     file bytes }
 *   ArcSidebarError    enumeration  { 1 NoArcData, 2 NotReadable(reason text), 3 UnknownForm(detail text) }
 *   ResolvedAddress    enumeration  { 1 load(url text), 2 notAnAddress }
 *   TabMemory          record       { id u64, memoryBytes u64, lastUsed u64 }
 *   ExportFileError    enumeration  { 1 UnknownForm(detail text) }
 */
/* clang-format on */
/* Compatibility. A caller built against this header compares tavolin_core_contract_version() and the seven
 * checksums, in operation order, with the values it was built with before its first call. */
#ifndef TAVOLIN_CORE_H
#define TAVOLIN_CORE_H

#include <stdint.h>

/* Marks the exported functions. The library is built with every other symbol hidden (and, on Windows, with
 * TAVOLIN_CORE_BUILDING defined). */
#if defined(_WIN32)
#if defined(TAVOLIN_CORE_BUILDING)
#define TAVOLIN_CORE_API __declspec(dllexport)
#else
#define TAVOLIN_CORE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TAVOLIN_CORE_API __attribute__((visibility("default")))
#else
#define TAVOLIN_CORE_API
#endif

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

/* clang-format off */
typedef enum TavolinCoreOutcome {
  TAVOLIN_CORE_SUCCESS          = 0,
  TAVOLIN_CORE_DECLARED_ERROR   = 1,
  TAVOLIN_CORE_INTERNAL_FAILURE = 2
} TavolinCoreOutcome;
/* clang-format on */

typedef struct TavolinCoreStatus {
  int8_t code; /* a TavolinCoreOutcome; a caller treats any other value as a failure of the library */
  TavolinCoreBuffer error;
} TavolinCoreStatus;

/* The interface values the library was built with; callable at any time, no preconditions. */
TAVOLIN_CORE_API uint32_t tavolin_core_contract_version(void);

TAVOLIN_CORE_API uint16_t tavolin_core_checksum_core_version(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_resolve_address(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_arc_folder_in_home(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_read_arc_folder(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_sidebar_file_extension(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_select_tabs_to_rest(void);
TAVOLIN_CORE_API uint16_t tavolin_core_checksum_bookmarks_from_export(void);

/* The operations, in operation order. For every one: `status` must not be NULL and must point to writable
 * storage; its previous contents are ignored and overwritten. */

/* 1. -> text */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_core_version(TavolinCoreStatus* status);

/* 2. input: text -> ResolvedAddress
 * `input` must hold one encoded text: what the user typed. */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_resolve_address(TavolinCoreBytes input,
                                                                TavolinCoreStatus* status);

/* 3. -> text */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_arc_folder_in_home(TavolinCoreStatus* status);

/* 4. folder: text -> ArcSidebarExport, declared error ArcSidebarError
 * `folder` must hold one encoded text: the folder's path used exactly as given (it may be empty text). */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_read_arc_folder(TavolinCoreBytes folder,
                                                                TavolinCoreStatus* status);

/* 5. -> text */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_sidebar_file_extension(TavolinCoreStatus* status);

/* 6. tabs: list of TabMemory, budgetBytes: u64 -> list of u64
 * `tabs` must hold one encoded list (an empty list is the four bytes of a zero count). */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_select_tabs_to_rest(TavolinCoreBytes tabs,
                                                                    uint64_t budget_bytes,
                                                                    TavolinCoreStatus* status);

/* 7. exportFile: bytes -> bytes, declared error ExportFileError
 * `export_file` must hold one encoded bytes value: a saved export file ("tavolin-sidebar", version 1). The
 * result is that export as a bookmarks file for any browser; UnknownForm's detail says what is wrong and where
 * when the bytes are not such a file. */
TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_bookmarks_from_export(TavolinCoreBytes export_file,
                                                                      TavolinCoreStatus* status);

/* Releases a buffer the library handed out, exactly once. An empty buffer ({NULL, 0}) may be passed and
 * is left alone; any other buffer must come from this library and not have been released before. */
TAVOLIN_CORE_API void tavolin_core_buffer_free(TavolinCoreBuffer buffer);

#ifdef __cplusplus
}
#endif

#endif /* TAVOLIN_CORE_H */
