# tavolin_include_folder(<target> [PUBLIC <path>...] [PRIVATE <path>...] [INTERFACE <path>...])
#
# Gives a target the headers it may include, and no others. Each path (a folder or a single header, relative
# to the repository root) is laid as a symbolic link at the same place in a tree of the target's own,
# ${CMAKE_BINARY_DIR}/include/<target>/<scope>/, and that tree becomes the target's include folder in that
# scope. An include reads as it always has (`#include "core/json/reader.h"`), but it is found only in a
# target that was given core/json or links one that exposes it: a layer cannot include what it does not link.
#
# One call a target: its tree is laid afresh at every configure, so a path taken out of the call is gone.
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
  # Removes the links, never what they point to.
  file(REMOVE_RECURSE ${tree})
  foreach(scope PUBLIC PRIVATE INTERFACE)
    if(NOT arg_${scope})
      continue()
    endif()
    string(TOLOWER ${scope} scope_folder)
    foreach(path IN LISTS arg_${scope})
      set(source ${PROJECT_SOURCE_DIR}/${path})
      if(NOT EXISTS ${source})
        message(FATAL_ERROR "tavolin_include_folder(${target}): ${path} is not in the repository")
      endif()
      set(link ${tree}/${scope_folder}/${path})
      cmake_path(GET link PARENT_PATH parent)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${source} ${link} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${tree}/${scope_folder})
  endforeach()
endfunction()
