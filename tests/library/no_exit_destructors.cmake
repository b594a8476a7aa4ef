# cmake -DNM=<nm> -DLIBRARY=<libtavolin_core.so> -P no_exit_destructors.cmake
# The library registers nothing to run at exit: no object of static storage in the core (its tables, its
# allocators, nor any the standard library's templates make inside it) is destroyed when the process ends.
# The exporter never joins a read's thread, so a read may still be running in the core while exit runs, and
# everything it touches must outlive the process. Objects made once are made in storage without a destructor.

execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
if(NOT listing MATCHES "operator new|_Znwm")
  message(FATAL_ERROR "no use of operator new found among the imports of ${LIBRARY}: not a listing of the core")
endif()
string(REGEX MATCHALL "(^|\n)(__cxa_atexit|atexit|__cxa_thread_atexit_impl|__cxa_thread_atexit)[@ ][^\n]*" found
       "${listing}")
if(found)
  string(REPLACE "\n" "" found "${found}")
  message(FATAL_ERROR "${LIBRARY} registers destructors to run at exit (${found}): an object of static storage "
                      "with a destructor, which a read still under way at exit would meet destroyed")
endif()
message(STATUS "no exit-time destructors in ${LIBRARY}")
