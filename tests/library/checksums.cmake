# cmake -DHEADER=<tavolin_core_interface.h> -DVARIANT=<header> -DVARIANT_CHANGES=<operation> -P checksums.cmake
# VARIANT is the interface header of a library built from a changed definition (the compatibility tests'
# mismatched library): it differs from HEADER in VARIANT_CHANGES's checksum alone, so the test that loads it
# shows the check catching exactly one changed operation.

cmake_minimum_required(VERSION 3.25)  # the policies of the project, for the script mode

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

header_checksums(${HEADER} in_header)
header_checksums(${VARIANT} in_variant)
list(LENGTH in_header count)
list(LENGTH in_variant variant_count)
set(changed "")
foreach(entry IN LISTS in_header)
  if(NOT entry IN_LIST in_variant)
    string(REGEX REPLACE "=.*" "" name "${entry}")
    list(APPEND changed ${name})
  endif()
endforeach()
if(count EQUAL 0 OR NOT changed STREQUAL VARIANT_CHANGES OR NOT variant_count EQUAL count)
  message(FATAL_ERROR "${VARIANT}: changed [${changed}], expected [${VARIANT_CHANGES}] of ${count} operations")
endif()
message(STATUS "the mismatched library's header: only ${VARIANT_CHANGES} changed")
