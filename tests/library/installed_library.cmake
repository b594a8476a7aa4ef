# cmake -DBUILD=<build folder> -DPREFIX=<empty folder to install into> [-DCONFIG=<configuration>]
#       -P installed_library.cmake
# Installs the core library's component into a fresh prefix and checks what a C user needs is there: the
# shared library (on Windows the DLL), the C header and the interface values.

cmake_minimum_required(VERSION 3.25)  # the policies of the project, for the script mode

file(REMOVE_RECURSE ${PREFIX})
set(config_option "")
if(CONFIG)
  set(config_option --config ${CONFIG})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component core_library
                        ${config_option}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}${errors}")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
message(STATUS "installed:\n  ${installed}")

set(missing "")
foreach(header IN ITEMS include/tavolin_core.h include/tavolin_core_interface.h)
  if(NOT header IN_LIST installed)
    list(APPEND missing ${header})
  endif()
endforeach()
set(library_found FALSE)
foreach(file IN LISTS installed)
  if(file MATCHES "^lib[^/]*/libtavolin_core\\.so$|^lib[^/]*/libtavolin_core\\.dylib$|^bin/libtavolin_core\\.dll$")
    set(library_found TRUE)
  endif()
endforeach()
if(NOT library_found)
  list(APPEND missing "the shared library libtavolin_core")
endif()
if(missing)
  message(FATAL_ERROR "missing after the install: ${missing}")
endif()

# The installed header is the one the library was built with: it declares the exported functions.
file(READ ${PREFIX}/include/tavolin_core.h header)
if(NOT header MATCHES "TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_read_arc_folder\\(")
  message(FATAL_ERROR "the installed tavolin_core.h declares no tavolin_core_read_arc_folder")
endif()
message(STATUS "library and header installed")
