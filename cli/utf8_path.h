#pragma once
// Paths the tool holds as UTF-8 text, as the core takes them, turned into std::filesystem paths and back;
// Windows would read a plain string as its ANSI code page.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavolin::cli {

inline std::filesystem::path utf8_path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tavolin::cli
