# The files that follow from core/boundary/interface.table (the C header, the value types and their encoding,
# the library's calls, the client's API) are kept in the repository, where a reader and an editor find them.
# Configuring checks that they are what the table gives, and stops with the generator's message when they are
# not; editing the table, the generator or a generated file configures again.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(TAVOLIN_BOUNDARY_GENERATOR ${PROJECT_SOURCE_DIR}/core/boundary/generate.py)

execute_process(COMMAND ${Python3_EXECUTABLE} ${TAVOLIN_BOUNDARY_GENERATOR} --check
                RESULT_VARIABLE stale ERROR_VARIABLE report)
if(stale)
  message(FATAL_ERROR "${report}")
endif()
file(GLOB tavolin_boundary_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/core/boundary/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${tavolin_boundary_inputs} ${PROJECT_SOURCE_DIR}/core/boundary/interface.table
             ${PROJECT_SOURCE_DIR}/core/boundary/tavolin_core.h.in)

# The contract version, for the tests that build a library out of step with it.
file(STRINGS ${PROJECT_SOURCE_DIR}/core/boundary/include/tavolin_core_interface.h contract_line
     REGEX "^#define TAVOLIN_CORE_CONTRACT_VERSION ")
string(REGEX REPLACE "^#define TAVOLIN_CORE_CONTRACT_VERSION ([0-9]+)u$" "\\1" TAVOLIN_CONTRACT_VERSION
       "${contract_line}")

# tavolin_interface_values(<folder> [CONTRACT <n>] [REPLACE <definition's first line>])
# Writes <folder>/tavolin_core_interface.h for the table with its contract, or one definition, replaced: the
# interface values of a library deliberately out of step with its client, for the tests of the check.
function(tavolin_interface_values folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CONTRACT;REPLACE" "")
  set(options "")
  if(DEFINED arg_CONTRACT)
    list(APPEND options --contract ${arg_CONTRACT})
  endif()
  if(DEFINED arg_REPLACE)
    list(APPEND options --replace "${arg_REPLACE}")
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${TAVOLIN_BOUNDARY_GENERATOR}
                          --interface-values ${folder}/tavolin_core_interface.h ${options}
                  RESULT_VARIABLE failed ERROR_VARIABLE report)
  if(failed)
    message(FATAL_ERROR "${report}")
  endif()
endfunction()
