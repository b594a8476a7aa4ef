#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "cli/save_file.h"
#include "core/support/wide_text.h"

namespace tavolin_cli {

namespace {

std::string system_error(int error) {
  return std::string(std::strerror(error));
}

// Windows' own description of its error, on one line.
std::string windows_error(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string described = length > 0 ? tavolin::utf8_from_wide({text, length}) : std::string();
  ::LocalFree(text);
  while (!described.empty() && (described.back() == '\n' || described.back() == '\r' ||
                                described.back() == ' ' || described.back() == '.')) {
    described.pop_back();
  }
  return described.empty() ? "Windows error " + std::to_string(error) : described;
}

// The errors a user meets most, in the words the POSIX build uses for them.
std::string failure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return system_error(ENOENT);
    case ERROR_ACCESS_DENIED:
      return system_error(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return system_error(ENOSPC);
    default:
      return windows_error(error);
  }
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }

  HANDLE get() const { return handle_; }
  bool close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_;
};

std::optional<std::wstring> full_path(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return std::nullopt;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

// A new file beside the target, under a name no other save is using.
std::optional<std::wstring> create_beside(const std::wstring& target, HANDLE& created, DWORD& error) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring name = target + L".";
    for (int i = 0; i < 6; ++i) name += L"abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
    created =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) return name;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> write_and_flush(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD written = 0;
    if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) return failure(::GetLastError());
    bytes.remove_prefix(written);
  }
  if (::FlushFileBuffers(file) == 0) return failure(::GetLastError());
  return std::nullopt;
}

}  // namespace

// Replacing keeps what Windows attaches to the existing file (attributes, security, creation time); a new
// file is moved into place and the move written through before the call returns.
std::optional<std::string> save_file(const std::string& path, std::string_view bytes) {
  const auto given = tavolin::wide_from_utf8(path);
  if (!given || given->empty()) return system_error(EINVAL);
  // The full path, "\\" between names: ReplaceFileW takes no other form everywhere.
  const auto target = full_path(*given);
  if (!target) return failure(::GetLastError());

  const DWORD attributes = ::GetFileAttributesW(target->c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return system_error(EISDIR);
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return system_error(EACCES);
  if (!exists) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return failure(error);
  }

  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  const auto temporary = create_beside(*target, created, error);
  if (!temporary) return failure(error);
  Handle file(created);
  auto failed = write_and_flush(file.get(), bytes);
  if (!file.close() && !failed) failed = failure(::GetLastError());
  if (!failed) {
    const bool moved = exists ? ::ReplaceFileW(target->c_str(), temporary->c_str(), nullptr,
                                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                              : ::MoveFileExW(temporary->c_str(), target->c_str(),
                                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved) failed = failure(::GetLastError());
  }
  if (failed) ::DeleteFileW(temporary->c_str());
  return failed;
}

}  // namespace tavolin_cli
