/* The library through its C interface from a C program, as any C caller meets it: tavolin_core.h compiled as
 * C, linked against the real libtavolin_core. Each call's outcome code, result bytes and error bytes are
 * checked against the encoding the header describes. Usage: c_interface_test ARC_FOLDER */

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tavolin_core.h"
#include "tavolin_core_interface.h"

/* Calls a library through its C interface and compares every answer byte for byte with one built
   by hand. A typical check packs its input into an Encoding, lends it to the call, and compares
   the returned buffer and status with a second Encoding, then frees what the call handed back. The
   checks share only this failure count, so their order doesn't matter, and main turns the count
   into the exit status. */
static int failures = 0;

/* Counts a failure and carries on, so one run reports them all. Since it never stops the caller,
   code that goes on to read a result needs its own guard, as in read_arc_folder. */
static void check(int ok, const char* what) {
  printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

/* An encoding under construction, big-endian like the interface. */
typedef struct Encoding {
  uint8_t bytes[256];
  /* Both the number of bytes in use and the index where the next one goes. */
  uint64_t length;
} Encoding;

/* Appends the lowest width bytes of value, highest first: value 2 at width 4 goes through shifts
   24, 16, 8 and 0 and adds 00 00 00 02. */
static void put(Encoding* out, uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
    out->bytes[out->length++] = (uint8_t)(value >> shift);
}

/* A text is a four-byte length and then its bytes without the terminating zero: "[]" becomes 00 00
   00 02 5B 5D. */
static void put_text(Encoding* out, const char* text) {
  const size_t length = strlen(text);
  put(out, length, 4);
  memcpy(out->bytes + out->length, text, length);
  out->length += length;
}

/* Lends the encoding's own array without copying, so the encoding must outlive the call that reads
   it. */
static TavolinCoreBytes bytes_of(const Encoding* encoding) {
  TavolinCoreBytes bytes = {encoding->bytes, encoding->length};
  return bytes;
}

static int same_bytes(TavolinCoreBuffer buffer, const Encoding* expected) {
  /* Lengths are compared first so memcmp never runs past the shorter side, and two zero lengths
     skip it because data may then be NULL. */
  return buffer.length == expected->length &&
         (expected->length == 0 || memcmp(buffer.data, expected->bytes, (size_t)expected->length) == 0);
}

/* Wants the NULL pointer as well as the zero length, which is stricter than having no bytes. */
static int is_empty(TavolinCoreBuffer buffer) {
  return buffer.data == NULL && buffer.length == 0;
}

/* Reads back what put writes at width 4: 00 00 01 02 gives 258. The caller must already know that
   at + 4 lies within the buffer. */
static uint32_t u32_at(TavolinCoreBuffer buffer, uint64_t at) {
  uint32_t value = 0;
  for (uint64_t k = 0; k < 4; ++k) value = (value << 8) | buffer.data[at + k];
  return value;
}

/* A status holding what no call leaves behind, so that each check sees the call set every field. */
static TavolinCoreStatus stale_status(void) {
  /* Static, because the returned status still points at this byte after the function has ended. */
  static uint8_t stale[1] = {0xAB};
  TavolinCoreStatus status = {(int8_t)77, {stale, 1}};
  return status;
}

/* Covers the operations that take no argument, which share one signature and so can be passed as a
   function pointer. */
static void text_operation(const char* what, TavolinCoreBuffer (*operation)(TavolinCoreStatus*),
                           const char* expected_text) {
  Encoding expected = {{0}, 0};
  put_text(&expected, expected_text);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = operation(&status);
  check(status.code == TAVOLIN_CORE_SUCCESS && is_empty(status.error) && same_bytes(result, &expected), what);
  tavolin_core_buffer_free(result);
}

static void interface_values(void) {
  /* Compares the linked library's number with the header's, so a library and header from different
     builds are noticed. */
  check(tavolin_core_contract_version() == TAVOLIN_CORE_CONTRACT_VERSION, "contract version as built");
  /* Every operation the header declares, in operation order, from the list generated with the values. */
  int operations = 0;
  /* Compared with operations afterwards, so the whole list makes one check; the list must also be
     non-empty, or 0 == 0 would pass. */
  int matching = 0;
/* The list macro hands over each operation in two spellings, one to complete the function's name
   and one the constant's. */
#define CHECKSUM_AS_BUILT(operation, OPERATION) \
  ++operations;                                 \
  matching += tavolin_core_checksum_##operation() == TAVOLIN_CORE_CHECKSUM_##OPERATION;
  TAVOLIN_CORE_OPERATIONS(CHECKSUM_AS_BUILT)
#undef CHECKSUM_AS_BUILT
  check(operations > 0 && matching == operations, "every checksum as built, in operation order");
}

/* A NULL expected_url means the text should be turned down as an address, which is still a
   successful call and not an error. */
static void resolve_address(const char* typed, const char* expected_url) {
  Encoding input = {{0}, 0};
  put_text(&input, typed);
  Encoding expected = {{0}, 0};
  put(&expected,
      expected_url != NULL ? TAVOLIN_CORE_RESOLVED_ADDRESS_LOAD
                           : TAVOLIN_CORE_RESOLVED_ADDRESS_NOT_AN_ADDRESS,
      4);
  if (expected_url != NULL) put_text(&expected, expected_url);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = tavolin_core_resolve_address(bytes_of(&input), &status);
  char what[160];
  snprintf(what, sizeof what, "resolve_address \"%s\" -> %s", typed,
           expected_url ? expected_url : "notAnAddress");
  check(status.code == TAVOLIN_CORE_SUCCESS && is_empty(status.error) && same_bytes(result, &expected), what);
  tavolin_core_buffer_free(result);
}

static void read_arc_folder(const char* folder) {
  Encoding input = {{0}, 0};
  put_text(&input, folder);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = tavolin_core_read_arc_folder(bytes_of(&input), &status);
  /* The file's bytes follow its length, the last field at a fixed offset. */
  const uint64_t file_bytes_at = TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_FILE_OFFSET + 4;
  /* A length beyond file_bytes_at means at least one file byte is present, so the fixed-offset
     reads below stay inside the buffer. */
  const int ok =
      status.code == TAVOLIN_CORE_SUCCESS && is_empty(status.error) && result.length > file_bytes_at;
  check(ok, "read_arc_folder of a real Arc folder succeeds");
  if (ok) {
    /* arc-home-profiles: 2 spaces, 8 pinned tabs, 8 folders, 1 favorite, nothing skipped. */
    check(u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_SPACES_OFFSET) == 2 &&
              u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_PINNED_TABS_OFFSET) == 8 &&
              u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_FOLDERS_OFFSET) == 8 &&
              u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_FAVORITES_OFFSET) == 1 &&
              u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_SKIPPED_OFFSET) == 0,
          "read_arc_folder counts");
    const uint32_t file_length = u32_at(result, TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_FILE_OFFSET);
    /* The announced length must account for every remaining byte, with nothing trailing, and the
       braces show that both ends of the JSON object arrived. */
    check(result.length == file_bytes_at + file_length && result.data[file_bytes_at] == '{' &&
              result.data[result.length - 1] == '}',
          "read_arc_folder file bytes fill the rest of the buffer");
  }
  tavolin_core_buffer_free(result);
}

static void read_missing_folder(const char* folder) {
  char missing[4096];
  snprintf(missing, sizeof missing, "%s/no such folder", folder);
  Encoding input = {{0}, 0};
  put_text(&input, missing);
  Encoding no_arc_data = {{0}, 0};
  put(&no_arc_data, TAVOLIN_CORE_ARC_SIDEBAR_ERROR_NO_ARC_DATA, 4);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = tavolin_core_read_arc_folder(bytes_of(&input), &status);
  /* This error is its four-byte case number alone, with no text after it. */
  check(status.code == TAVOLIN_CORE_DECLARED_ERROR && is_empty(result) &&
            same_bytes(status.error, &no_arc_data),
        "read_arc_folder of a missing folder declares NoArcData");
  tavolin_core_buffer_free(result);
  /* Error bytes belong to the caller just as result bytes do, so they are released the same way. */
  tavolin_core_buffer_free(status.error);
}

static void select_tabs_to_rest(void) {
  /* id, memoryBytes, lastUsed: 150 bytes held, 40 allowed; the least recently used goes first, the tab
   * holding nothing is passed over. */
  const uint64_t tabs[3][3] = {{7, 100, 5}, {9, 50, 1}, {3, 0, 0}};
  Encoding input = {{0}, 0};
  /* A list starts with its four-byte count; the records follow with no gaps. */
  put(&input, 3, 4);
  /* Each field as wide as the header's layout makes it. */
  const int widths[3] = {
      (int)(TAVOLIN_CORE_TAB_MEMORY_MEMORY_BYTES_OFFSET - TAVOLIN_CORE_TAB_MEMORY_ID_OFFSET),
      (int)(TAVOLIN_CORE_TAB_MEMORY_LAST_USED_OFFSET - TAVOLIN_CORE_TAB_MEMORY_MEMORY_BYTES_OFFSET),
      (int)(TAVOLIN_CORE_TAB_MEMORY_SIZE - TAVOLIN_CORE_TAB_MEMORY_LAST_USED_OFFSET)};
  for (int t = 0; t < 3; ++t) {
    for (int f = 0; f < 3; ++f) put(&input, tabs[t][f], widths[f]);
  }
  /* Resting 9 leaves 100 bytes, still over 40, so 7 goes too and leaves 0. Tab 3 has the oldest
     use but would free nothing. The answer is a count of 2 and two eight-byte ids. */
  Encoding expected = {{0}, 0};
  put(&expected, 2, 4);
  put(&expected, 9, 8);
  put(&expected, 7, 8);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = tavolin_core_select_tabs_to_rest(bytes_of(&input), 40, &status);
  check(status.code == TAVOLIN_CORE_SUCCESS && is_empty(status.error) && same_bytes(result, &expected),
        "select_tabs_to_rest chooses 9 then 7");
  tavolin_core_buffer_free(result);
}

/* An export file with no spaces and no favourites gives a bookmarks file with an empty root list; a file that
 * is not an export declares UnknownForm with what is wrong and where. */
static void bookmarks_from_export(void) {
  Encoding input = {{0}, 0};
  put_text(&input,
           "{\"format\": \"tavolin-sidebar\", \"version\": 1, \"source\": \"arc\", \"spaces\": [], "
           "\"favorites\": []}");
  TavolinCoreStatus status = stale_status();
  TavolinCoreBuffer result = tavolin_core_bookmarks_from_export(bytes_of(&input), &status);
  const char* last_lines = "<H1>Bookmarks</H1>\n<DL><p>\n</DL><p>\n";
  const uint64_t tail = strlen(last_lines);
  /* The length test must stay first: it keeps u32_at and the step back by tail inside the buffer.
     The last lines take 36 bytes, so the result must be longer than 40; what precedes them is only
     covered by the length. */
  check(status.code == TAVOLIN_CORE_SUCCESS && is_empty(status.error) && result.length > 4 + tail &&
            u32_at(result, 0) == result.length - 4 &&
            memcmp(result.data + result.length - tail, last_lines, (size_t)tail) == 0,
        "bookmarks_from_export renders an empty export");
  /* Freed here because result is about to be reused for the second call. */
  tavolin_core_buffer_free(result);

  Encoding not_an_export = {{0}, 0};
  put_text(&not_an_export, "[]");
  Encoding expected = {{0}, 0};
  put(&expected, TAVOLIN_CORE_EXPORT_FILE_ERROR_UNKNOWN_FORM, 4);
  put_text(&expected, "not a tavolin-sidebar file: it isn't an object (line 1, column 1)");
  /* Made stale again, or the empty error left by the first call could hide a field the second call
     failed to set. */
  status = stale_status();
  result = tavolin_core_bookmarks_from_export(bytes_of(&not_an_export), &status);
  check(status.code == TAVOLIN_CORE_DECLARED_ERROR && is_empty(result) && same_bytes(status.error, &expected),
        "bookmarks_from_export declares UnknownForm for a file that is not an export");
  tavolin_core_buffer_free(status.error);
}

/* An empty argument, {NULL, 0}, holds no value: an internal failure naming the argument, and nothing else. */
static void empty_argument(void) {
  const TavolinCoreBytes empty = {NULL, 0};
  const char* message = "Failed to convert arg 'tabs': value is shorter than announced";
  Encoding expected = {{0}, 0};
  /* Copied without put_text because an internal failure's message is bare text, with no length in
     front. */
  memcpy(expected.bytes, message, strlen(message));
  expected.length = strlen(message);
  TavolinCoreStatus status = stale_status();
  const TavolinCoreBuffer result = tavolin_core_select_tabs_to_rest(empty, 0, &status);
  check(
      status.code == TAVOLIN_CORE_INTERNAL_FAILURE && is_empty(result) && same_bytes(status.error, &expected),
      "an empty argument is an internal failure naming it");
  tavolin_core_buffer_free(result);
  tavolin_core_buffer_free(status.error);
}

int main(int argc, char** argv) {
  /* Exit status 2 keeps wrong usage apart from failed checks, which give 1. */
  if (argc != 2) {
    fprintf(stderr, "usage: c_interface_test ARC_FOLDER\n");
    return 2;
  }
  interface_values();
  text_operation("core_version", tavolin_core_core_version, "0.1.0");
  text_operation("arc_folder_in_home", tavolin_core_arc_folder_in_home, "Library/Application Support/Arc");
  text_operation("sidebar_file_extension", tavolin_core_sidebar_file_extension, "json");
  /* The pair shows that spaces around an address are dropped, while a space inside the text makes
     it no address. */
  resolve_address("  example.com  ", "https://example.com");
  resolve_address("two words", NULL);
  read_arc_folder(argv[1]);
  read_missing_folder(argv[1]);
  select_tabs_to_rest();
  bookmarks_from_export();
  empty_argument();
  /* Freeing an empty buffer must be harmless; there is no check line, but a crash here would keep
     the total from being printed. */
  tavolin_core_buffer_free((TavolinCoreBuffer){NULL, 0});
  printf("%d failed\n", failures);
  /* Returns 1 and not the count, since POSIX keeps only the low eight bits of an exit status and
     256 failures would look like success. */
  return failures == 0 ? 0 : 1;
}
