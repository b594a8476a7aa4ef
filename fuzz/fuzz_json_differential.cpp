// Fuzzes our JSON reader against simdjson: the whole input read as one generic value by both, which must
// agree on accepting it and, when both do, on the value (see differential.h for the differences that are by
// design).

#include "fuzz/differential.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static simdjson::dom::parser parser;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const tavolin_fuzz::Outcome outcome = tavolin_fuzz::compare_readers(input, parser);
  if (outcome.agreement == tavolin_fuzz::Agreement::differ) {
    std::fprintf(stderr, "fuzz_json_differential: %s\n", outcome.detail.c_str());
    std::abort();
  }
  return 0;
}
