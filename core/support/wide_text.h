#pragma once
// Windows names files in UTF-16 and hands programs their command line in UTF-16; everything else here is
// UTF-8. These convert at those edges only, so no text ever goes through the ANSI code page.
#ifdef _WIN32

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavolin {

// Null when `text` is not well-formed UTF-8 or holds a NUL, which no Windows path can.
inline std::optional<std::wstring> wide_from_utf8(std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.find('\0') != std::string_view::npos || text.size() > 0x7fffffff) return std::nullopt;
  const int length = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), units);
  return wide;
}

// A lone surrogate, which Windows allows in names, becomes U+FFFD.
inline std::string utf8_from_wide(std::wstring_view wide) {
  if (wide.empty() || wide.size() > 0x7fffffff) return std::string();
  const int length = static_cast<int>(wide.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string text(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
  return text;
}

// A full path of MAX_PATH characters or more in its long form ("\\?\", "\\?\UNC\"), which the file calls
// take whatever its length and whatever the system's long-path setting; a shorter one, or one already in a
// device form, as it is.
inline std::wstring long_path_form(std::wstring full) {
  if (full.size() < MAX_PATH || full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A path as a file call takes it whatever its length: its full form (as Windows makes it of the name given),
// long where it needs to be; the path as given when Windows can make nothing of it, so the call says why.
inline std::wstring openable_path(const std::wstring& given) {
  if (given.starts_with(L"\\\\?\\")) return given;
  std::wstring full(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return given;
    if (length < full.size()) {
      full.resize(length);
      return long_path_form(std::move(full));
    }
    full.resize(length);
  }
}

}  // namespace tavolin

#endif
