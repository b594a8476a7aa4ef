#include "core/client/compatibility.h"

#include "core/client/fatal.h"
#include "tavolin_core.h"
#include "tavolin_core_interface.h"

namespace tavolin::client {

namespace {

Verdict check() {
  if (tavolin_core_contract_version() != TAVOLIN_CORE_CONTRACT_VERSION) return Verdict::contractMismatch;
    // Every operation, in operation order, from the list generated with the checksums.
#define TAVOLIN_CHECKSUM_MATCHES(operation, OPERATION)                          \
  if (tavolin_core_checksum_##operation() != TAVOLIN_CORE_CHECKSUM_##OPERATION) \
    return Verdict::checksumMismatch;
  TAVOLIN_CORE_OPERATIONS(TAVOLIN_CHECKSUM_MATCHES)
#undef TAVOLIN_CHECKSUM_MATCHES
  return Verdict::compatible;
}

}  // namespace

Verdict compatibility() {
  static const Verdict verdict = check();  // initialised once, other first callers block until it is set
  return verdict;
}

void ensureCompatible() {
  switch (compatibility()) {
    case Verdict::compatible:
      return;
    case Verdict::contractMismatch:
      fatal("contract version mismatch: try cleaning and rebuilding your project");
    case Verdict::checksumMismatch:
      fatal("API checksum mismatch: try cleaning and rebuilding your project");
  }
}

}  // namespace tavolin::client
