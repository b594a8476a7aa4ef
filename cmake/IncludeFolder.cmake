# tavolin_include_folder(<target> [PUBLIC <path>...] [PRIVATE <path>...] [INTERFACE <path>...])
#
# Gives a target the headers it may include, and no others. Each path (a folder or a single header, relative
# to the repository root) is laid, header by header, as a forwarding header at the same place in a tree of the
# target's own, ${CMAKE_BINARY_DIR}/include/<target>/<scope>/, and that tree becomes the target's include
# folder in that scope. An include reads as it always has (`#include "core/json/reader.h"`), but it is found
# only in a target that was given core/json or links one that exposes it: a layer cannot include what it does
# not link. The forwarding header includes the source by its full path, so compilers, debuggers and editors
# (go to definition) name the source file itself, never a copy or a link in the build folder.
#
# One call a target: its tree is laid afresh at every configure, so a path taken out of the call is gone, and
# a header added to a folder is found once the build configures again (the folders are globbed with
# CONFIGURE_DEPENDS).
function(tavolin_include_folder target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;INTERFACE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tavolin_include_folder(${target}): no scope given for ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_property(laid GLOBAL PROPERTY tavolin_include_folder_${target} SET)
  if(laid)
    message(FATAL_ERROR "tavolin_include_folder(${target}) called twice; give every path in one call")
  endif()
  set_property(GLOBAL PROPERTY tavolin_include_folder_${target} TRUE)

  set(tree ${CMAKE_BINARY_DIR}/include/${target})
  # A tree laid by links (as this function once laid it) goes first, link by link: writing through a link to a
  # source folder would write into the sources. Removing a link never touches what it points to.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  foreach(scope PUBLIC PRIVATE INTERFACE)
    if(NOT arg_${scope})
      continue()
    endif()
    string(TOLOWER ${scope} scope_folder)
    set(headers "")
    foreach(path IN LISTS arg_${scope})
      set(source ${PROJECT_SOURCE_DIR}/${path})
      if(IS_DIRECTORY ${source})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${source}/*.h)
        list(APPEND headers ${found})
      elseif(EXISTS ${source})
        list(APPEND headers ${path})
      else()
        message(FATAL_ERROR "tavolin_include_folder(${target}): ${path} is not in the repository")
      endif()
    endforeach()
    # Written only when changed, so a configure rebuilds nothing; the headers no longer given are removed.
    set(laid_headers "")
    foreach(header IN LISTS headers)
      set(forward ${tree}/${scope_folder}/${header})
      file(CONFIGURE OUTPUT ${forward} CONTENT
           "// Laid by cmake/IncludeFolder.cmake: ${target} may include ${header}.\n#include \"${PROJECT_SOURCE_DIR}/${header}\"\n")
      list(APPEND laid_headers ${forward})
    endforeach()
    file(GLOB_RECURSE existing LIST_DIRECTORIES false ${tree}/${scope_folder}/*)
    foreach(file IN LISTS existing)
      if(NOT file IN_LIST laid_headers)
        file(REMOVE ${file})
      endif()
    endforeach()
    target_include_directories(${target} ${scope} ${tree}/${scope_folder})
  endforeach()
endfunction()
