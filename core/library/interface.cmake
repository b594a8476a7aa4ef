# The library's C interface: its contract version (the conventions of the boundary itself) and the signature of
# each operation, in the order the compatibility check asks for them. Each checksum is derived from its
# signature's text, so changing a signature changes that operation's checksum and nothing else. The library and
# its client include the same generated header, so both sides carry the same values.

set(TAVOLIN_CONTRACT_VERSION 2)  # 2: bookmarks_from_export joined the operations
set(TAVOLIN_INTERFACE_DIR ${PROJECT_BINARY_DIR}/generated/interface)  # where the real values' header goes
set(TAVOLIN_OPERATIONS core_version resolve_address arc_folder_in_home read_arc_folder sidebar_file_extension
                       select_tabs_to_rest bookmarks_from_export)
set(TAVOLIN_SIGNATURE_core_version "core_version() -> text")
set(TAVOLIN_SIGNATURE_resolve_address
    "resolve_address(input: text) -> ResolvedAddress { load(url: text), notAnAddress }")
set(TAVOLIN_SIGNATURE_arc_folder_in_home "arc_folder_in_home() -> text")
set(TAVOLIN_SIGNATURE_read_arc_folder
    "read_arc_folder(folder: text) -> ArcSidebarExport { spaces: u32, pinnedTabs: u32, folders: u32, favorites: u32, skipped: u32, file: bytes } throws ArcSidebarError { NoArcData, NotReadable(reason: text), UnknownForm(detail: text) }")
set(TAVOLIN_SIGNATURE_sidebar_file_extension "sidebar_file_extension() -> text")
set(TAVOLIN_SIGNATURE_select_tabs_to_rest
    "select_tabs_to_rest(tabs: [TabMemory { id: u64, memoryBytes: u64, lastUsed: u64 }], budgetBytes: u64) -> [u64]")
set(TAVOLIN_SIGNATURE_bookmarks_from_export
    "bookmarks_from_export(exportFile: bytes) -> bytes throws ExportFileError { UnknownForm(detail: text) }")

# tavolin_interface_header(<file> [CONTRACT <n>] [SIGNATURE <operation> <text>])
# Writes the header of interface values. CONTRACT and SIGNATURE stand in for the real ones; they exist to build
# deliberately mismatched libraries for the tests of the compatibility check.
function(tavolin_interface_header file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CONTRACT" "SIGNATURE")
  set(contract ${TAVOLIN_CONTRACT_VERSION})
  if(DEFINED arg_CONTRACT)
    set(contract ${arg_CONTRACT})
  endif()
  set(lines "/* Generated from core/library/interface.cmake. */\n#pragma once\n\n")
  string(APPEND lines "#define TAVOLIN_CORE_CONTRACT_VERSION ${contract}u\n")
  foreach(operation IN LISTS TAVOLIN_OPERATIONS)
    set(signature "${TAVOLIN_SIGNATURE_${operation}}")
    if(arg_SIGNATURE)
      list(GET arg_SIGNATURE 0 replaced)
      if(replaced STREQUAL operation)
        list(GET arg_SIGNATURE 1 signature)
      endif()
    endif()
    string(SHA256 digest "${signature}")
    string(SUBSTRING "${digest}" 0 4 prefix)
    math(EXPR checksum "0x${prefix}")
    string(TOUPPER "${operation}" name)
    string(APPEND lines "#define TAVOLIN_CORE_CHECKSUM_${name} ${checksum}u\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${lines}" @ONLY)
endfunction()
