# Run at build time by tavolin_discover_qt_tests: writes the test functions of the Qt Test program PROGRAM to
# OUTPUT, one name a line. The program runs without a display, as its tests do.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" -functions
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}):\n${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(functions "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    string(APPEND functions "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(functions STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} -functions listed no test functions:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${functions}")
