#pragma once
// Tables of whole documents and the text the import gives for each, shared by the tests of the document's
// views and of the version gate.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/import/parse.h"

namespace tavolin::import::test_support {

// The import's failure text, or "accepted".
inline std::string outcome(std::string_view bytes) {
  const auto parsed = arc::parse(bytes);
  return parsed ? "accepted" : parsed.error().text;
}

// `depth` arrays, each inside the one before.
inline std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

struct Row {
  const char* name;
  std::string document;
  std::string expected;
};

inline void check_all(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(outcome(row.document), row.expected);
  }
}

}  // namespace tavolin::import::test_support
