/*
 * Wraps a text in quotes, putting a backslash before inner quotes and backslashes.
 */
#include "core/client/debug_text.h"

namespace tavolin::client {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace tavolin::client
