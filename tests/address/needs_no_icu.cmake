# cmake -DOBJDUMP=<objdump> -DLIBRARY=<the core library> -P needs_no_icu.cmake
# The core library loads no ICU: its character tables are built in, so it runs where no ICU is installed.
# objdump -p names the libraries a program needs as "NEEDED" (ELF) or "DLL Name:" (PE) lines.

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "(NEEDED|DLL Name:)[ \t]+[^\n]+" needed "${listing}")
if(NOT needed)
  message(FATAL_ERROR "no needed libraries listed for ${LIBRARY}: is ${OBJDUMP} the right tool?\n${listing}")
endif()
string(TOLOWER "${needed}" lowered)
if(lowered MATCHES "icu")
  message(FATAL_ERROR "${LIBRARY} needs ICU:\n${needed}")
endif()
message(STATUS "${LIBRARY} needs: ${needed}")
