/*
 * Reads tab records from a stream, one per line, and gives either all of them or the first
 * malformed line with its number, never a partial list.
 */
#include "cli/tab_lines.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "cli/utf8_text.h"

namespace tavolin::cli {

namespace {

bool is_blank(char c) {
  // The carriage return is a blank so that lines ending in CRLF parse too.
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits on runs of blanks.
std::vector<std::string_view> fields_of(std::string_view line) {
  // The fields are views into the line and hold only until the next one is read.
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The whole text must be digits: "12x" stops early and 2^64 is out of range, so both fail. The
// value may have been changed even then.
bool decimal(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

tavolin::Result<std::vector<tavolin::client::TabMemory>, MalformedLine> read_tab_lines(std::istream& in) {
  std::vector<tavolin::client::TabMemory> tabs;
  std::string line;
  // Blank lines are skipped but still counted, so the number matches the input.
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (!is_utf8(line)) return MalformedLine{number, "not UTF-8"};
    const auto fields = fields_of(line);
    if (fields.empty()) continue;
    if (fields.size() != 3) return MalformedLine{number, "expected \"id memoryBytes lastUsed\""};
    tavolin::client::TabMemory tab;
    if (!decimal(fields[0], tab.id) || !decimal(fields[1], tab.memoryBytes) ||
        !decimal(fields[2], tab.lastUsed)) {
      return MalformedLine{number, "each field must be a decimal number below 2^64"};
    }
    tabs.push_back(tab);
  }
  return tabs;
}

}  // namespace tavolin::cli
