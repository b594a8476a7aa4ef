#pragma once
// Each view of Arc's document read alone, as the tests and the fuzzer compare it with the one-pass read of
// both that the import makes.

#include <memory_resource>
#include <string_view>

#include "core/import/arc_document.h"

namespace tavolin::import::test_support {

inline tavolin::Result<arc::Head, json::Failure> read_head(std::string_view bytes,
                                                           std::pmr::memory_resource& arena) {
  return arc::read_document(bytes, arena, arc::ViewsRead::head).head;
}

inline tavolin::Result<arc::Root, json::Failure> read_root(std::string_view bytes,
                                                           std::pmr::memory_resource& arena) {
  return arc::read_document(bytes, arena, arc::ViewsRead::root).root;
}

}  // namespace tavolin::import::test_support
