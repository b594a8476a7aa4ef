# Every test function of a Qt Test program becomes a CTest test of its own, found in the built program: after
# each build the program lists its functions (-functions), and CTest reads that list when it starts. A new
# test function needs no CMake edit.
#
#   tavolin_discover_qt_tests(TARGET PREFIX <name prefix> [ENVIRONMENT <VAR=value>...])
#
# Tests are named <prefix><function> and run the program with the function's name as the only argument.
# Until the program is built, one test named <target>_NOT_BUILT fails in their place.

set(_tavolin_qt_test_lister "${CMAKE_CURRENT_LIST_DIR}/QtTestList.cmake")

function(tavolin_discover_qt_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "ENVIRONMENT")
  set(functions_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.txt")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DOUTPUT=${functions_file}"
            -P "${_tavolin_qt_test_lister}"
    BYPRODUCTS "${functions_file}"
    COMMENT "Listing the test functions of ${target}"
    VERBATIM)

  # Written now, read by CTest at every run: the functions as the last build found them.
  string(CONCAT content
    "if(EXISTS [==[${functions_file}]==])\n"
    "  file(STRINGS [==[${functions_file}]==] functions)\n"
    "  set(prefix [==[${arg_PREFIX}]==])\n"
    "  foreach(function IN LISTS functions)\n"
    "    add_test(\"\${prefix}\${function}\" [==[$<TARGET_FILE:${target}>]==] \${function})\n"
    "    set_tests_properties(\"\${prefix}\${function}\" PROPERTIES\n"
    "                         ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n"
    "  endforeach()\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
