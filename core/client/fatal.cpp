/*
 * Prints by length, so the message needs no terminator, and flushes before aborting.
 */
#include "core/client/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace tavolin::client {

void fatal(std::string_view message) {
  std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tavolin::client
