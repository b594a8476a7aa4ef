# tavolin_windows_resources(<target> DESCRIPTION <text> [ICON <file.ico>] [MANIFEST <file.manifest>])
#
# On Windows, gives a program or DLL its resources: the version information every Windows file carries (the
# project's version, the description, the file's own name), and for a program the icon and manifest named. The
# files are relative to the calling folder. Elsewhere it does nothing.
function(tavolin_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;ICON;MANIFEST" "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(TAVOLIN_RC_FILE_TYPE VFT_APP)
    set(manifest_id 1)  # CREATEPROCESS_MANIFEST_RESOURCE_ID: read when the program starts
  elseif(type STREQUAL "SHARED_LIBRARY")
    set(TAVOLIN_RC_FILE_TYPE VFT_DLL)
    set(manifest_id 2)  # ISOLATIONAWARE_MANIFEST_RESOURCE_ID: read when the DLL is loaded
  else()
    message(FATAL_ERROR "tavolin_windows_resources(${target}): not a program or a shared library")
  endif()

  set(TAVOLIN_RC_TARGET ${target})
  set(TAVOLIN_RC_DESCRIPTION "${arg_DESCRIPTION}")
  get_target_property(TAVOLIN_RC_INTERNAL_NAME ${target} OUTPUT_NAME)
  if(NOT TAVOLIN_RC_INTERNAL_NAME)
    set(TAVOLIN_RC_INTERNAL_NAME ${target})
  endif()
  set(TAVOLIN_RC_ICON "")
  set(TAVOLIN_RC_MANIFEST "")
  set(depends ${PROJECT_BINARY_DIR}/generated/version/tavolin_version.h)
  if(arg_ICON)
    set(icon ${CMAKE_CURRENT_SOURCE_DIR}/${arg_ICON})
    set(TAVOLIN_RC_ICON "1 ICON \"${icon}\"")
    list(APPEND depends ${icon})
  endif()
  if(arg_MANIFEST)
    set(manifest ${CMAKE_CURRENT_SOURCE_DIR}/${arg_MANIFEST})
    # 24 is RT_MANIFEST. Debian's MinGW-w64 links no default manifest of its own that this would meet.
    set(TAVOLIN_RC_MANIFEST "${manifest_id} 24 \"${manifest}\"")
    list(APPEND depends ${manifest})
  endif()

  # The values first, then the file's name, which only the generator knows.
  file(READ ${PROJECT_SOURCE_DIR}/cmake/windows_resources.rc.in template)
  string(CONFIGURE "${template}" configured @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  file(GENERATE OUTPUT ${rc} CONTENT "${configured}")
  target_sources(${target} PRIVATE ${rc})
  target_link_libraries(${target} PRIVATE tavolin_version)
  # The resource compiler reads the icon and the manifest: a change to either makes the resources again.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
