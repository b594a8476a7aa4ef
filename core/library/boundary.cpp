// The exported functions of the C interface that are no operation: the interface values and the release of
// buffers. Built once for each set of interface values (the real one and the mismatched ones the
// compatibility tests load); the operations' exported functions are generated (exported_operations.cpp).

#include "core/library/operations.h"
#include "tavolin_core.h"
#include "tavolin_core_interface.h"

extern "C" {

uint32_t tavolin_core_contract_version(void) {
  return TAVOLIN_CORE_CONTRACT_VERSION;
}

#define TAVOLIN_CHECKSUM_FUNCTION(operation, OPERATION) \
  uint16_t tavolin_core_checksum_##operation(void) {    \
    return TAVOLIN_CORE_CHECKSUM_##OPERATION;           \
  }
TAVOLIN_CORE_OPERATIONS(TAVOLIN_CHECKSUM_FUNCTION)
#undef TAVOLIN_CHECKSUM_FUNCTION

void tavolin_core_buffer_free(TavolinCoreBuffer buffer) {
  tavolin::library::free_buffer(buffer);
}

}  // extern "C"
