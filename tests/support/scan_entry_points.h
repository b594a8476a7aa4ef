#pragma once
// The reader's scan entry points as one set, which the scan tests and the scan fuzz target hold to the scalar
// loops beside each instruction set. The reader has no entry point for the ASCII loop (each set's UTF-8 check
// skips ASCII with its own), so the one here is made as the reader's are: the first blocks looked at inline,
// the rest left to the selected set.

#include "core/json/scan.h"
#include "core/json/well_formed_utf8.h"

namespace tavolin::json {

inline const char* first_non_ascii(const char* p, const char* end) {
  if (const char* hit = detail::first_in_head<detail::non_ascii_mask16, detail::scalar_non_ascii>(p, end)) {
    return hit;
  }
  return selected_scans().first_non_ascii(p, end);
}

inline ScanSet entry_point_scans() {
  return ScanSet{"entry points",  first_string_special, whitespace_end,
                 first_non_ascii, first_invalid_utf8,   selected_scans().classify_block};
}

}  // namespace tavolin::json
