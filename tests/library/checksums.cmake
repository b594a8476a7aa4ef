# cmake -DTABLE=<core/library/interface.cmake> -DHEADER=<tavolin_core_interface.h> [-DVARIANT=<header>
#       -DVARIANT_CHANGES=<operation>] -P checksums.cmake
# The checksums follow the definitions: the header's values are the table's, and changing the kind of one
# argument, result, record field or error payload changes the checksum of exactly the operations it crosses.
# VARIANT is the interface header of a library built from a changed definition (the compatibility tests'
# mismatched library): it differs from HEADER in VARIANT_CHANGES's checksum alone.

cmake_minimum_required(VERSION 3.25)  # the policies of the project, for the script mode

include(${TABLE})

set(failures "")

# "operation=checksum" for every operation of the definitions in scope.
function(table_checksums out)
  set(values "")
  foreach(operation IN LISTS TAVOLIN_OPERATIONS)
    tavolin_checksum(${operation} checksum)
    list(APPEND values "${operation}=${checksum}")
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# "operation=checksum" for every checksum an interface header defines.
function(header_checksums file out)
  file(STRINGS ${file} lines REGEX "^#define TAVOLIN_CORE_CHECKSUM_")
  set(values "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#define TAVOLIN_CORE_CHECKSUM_([A-Z_]+) ([0-9]+)u$" "\\1=\\2" value "${line}")
    string(TOLOWER "${value}" value)
    list(APPEND values "${value}")
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# The operations whose checksums differ between two lists of "operation=checksum".
function(changed before after out)
  set(names "")
  foreach(entry IN LISTS before)
    if(NOT entry IN_LIST after)
      string(REGEX REPLACE "=.*" "" name "${entry}")
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

table_checksums(real)
list(LENGTH real count)
if(count EQUAL 0)
  message(FATAL_ERROR "no operations in ${TABLE}")
endif()
header_checksums(${HEADER} in_header)
if(NOT in_header STREQUAL real)
  list(APPEND failures "the header's checksums are not the table's:\n  header ${in_header}\n  table  ${real}")
endif()

# variant(<what> <operations expected to change> <command> <its arguments>...): the definitions with one
# thing changed, in this function's scope only.
function(variant what expected command)
  cmake_language(CALL ${command} ${ARGN})
  table_checksums(after)
  changed("${real}" "${after}" names)
  list(LENGTH after count_after)
  list(LENGTH real count_before)
  if(NOT names STREQUAL expected OR NOT count_after EQUAL count_before)
    set(failures ${failures} "${what}: changed [${names}], expected [${expected}]" PARENT_SCOPE)
  else()
    message(STATUS "${what}: only ${expected} changed")
  endif()
endfunction()

variant("an argument u64 -> u32" select_tabs_to_rest
        tavolin_operation select_tabs_to_rest ARGUMENTS tabs:[TabMemory] budgetBytes:u32 RESULT [u64])
variant("an argument text -> bytes" resolve_address
        tavolin_operation resolve_address ARGUMENTS input:bytes RESULT ResolvedAddress)
variant("an argument's name" read_arc_folder
        tavolin_operation read_arc_folder ARGUMENTS path:text RESULT ArcSidebarExport ERROR ArcSidebarError)
variant("a result bytes -> text" bookmarks_from_export
        tavolin_operation bookmarks_from_export ARGUMENTS exportFile:bytes RESULT text ERROR ExportFileError)
variant("a declared error dropped" bookmarks_from_export
        tavolin_operation bookmarks_from_export ARGUMENTS exportFile:bytes RESULT bytes)
variant("a list's element field u64 -> u32" select_tabs_to_rest
        tavolin_record TabMemory id:u64 memoryBytes:u64 lastUsed:u32)
variant("a result record's field u32 -> u64" read_arc_folder
        tavolin_record ArcSidebarExport spaces:u64 pinnedTabs:u32 folders:u32 favorites:u32 skipped:u32 file:bytes)
variant("an error's payload text -> bytes" read_arc_folder
        tavolin_enumeration ArcSidebarError NoArcData "NotReadable(reason: bytes)" "UnknownForm(detail: text)")
variant("an enumeration case added" resolve_address
        tavolin_enumeration ResolvedAddress "load(url: text)" notAnAddress search)

if(VARIANT)
  header_checksums(${VARIANT} in_variant)
  changed("${in_header}" "${in_variant}" names)
  list(LENGTH in_variant variant_count)
  if(NOT names STREQUAL VARIANT_CHANGES OR NOT variant_count EQUAL count)
    list(APPEND failures "${VARIANT}: changed [${names}], expected [${VARIANT_CHANGES}]")
  else()
    message(STATUS "the mismatched library's header: only ${VARIANT_CHANGES} changed")
  endif()
endif()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "${count} checksums, each following its definition")
