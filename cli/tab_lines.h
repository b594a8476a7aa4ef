#pragma once
// The tab list the select-tabs-to-rest command reads: one tab a line, "id memoryBytes lastUsed" in decimal,
// blank lines ignored.

#include <istream>
#include <string>
#include <vector>

#include "core/client/operations.h"
#include "core/support/result.h"

namespace tavolin::cli {

struct MalformedLine {
  std::size_t number;  // counted from 1
  std::string why;
};

tavolin::Result<std::vector<tavolin::client::TabMemory>, MalformedLine> read_tab_lines(std::istream& in);

}  // namespace tavolin::cli
