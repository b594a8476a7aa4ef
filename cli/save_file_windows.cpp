#include "cli/save_file_windows.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "cli/save_file.h"
#include "cli/temporary_file_guard.h"
#include "cli/windows_error_text.h"
#include "core/support/wide_text.h"

namespace tavolin::cli {

namespace {

WriteFailure failure(DWORD error) {
  return WriteFailure{windows_error_text(error)};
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

// The full path, "\\" between names: ReplaceFileW takes no other form everywhere. One of MAX_PATH characters
// or more is given its long form ("\\?\"), which the file calls take whatever its length.
tavolin::Result<std::wstring, WriteFailure> full_path(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return failure(::GetLastError());
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  if (full.size() < MAX_PATH || full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A name in the target's folder for the bytes until they are complete. Short whatever the target's name, so
// that a target named as long as the file system allows can be saved.
std::wstring unused_name(const std::wstring& folder) {
  static std::random_device random;
  std::wstring name = folder + L".tavolin-";
  for (int i = 0; i < 6; ++i) name += L"abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return name;
}

// The temporary file, created and tracked by the guard as one step. Others may delete it while it is open, so
// that the guard's handler, on its own thread, can take it away while the save still writes.
tavolin::Result<std::wstring, WriteFailure> create_temporary(const std::wstring& folder,
                                                             TemporaryFileGuard& guard, HANDLE& created) {
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring name = unused_name(folder);
    const TemporaryFileGuard::Held held;
    created = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      if (guard.track(name)) return name;
      ::CloseHandle(created);
      ::DeleteFileW(name.c_str());
      return failure(ERROR_FILENAME_EXCED_RANGE);
    }
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failure(error);
  }
  return failure(error);
}

tavolin::Result<void, WriteFailure> write_and_flush(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD written = 0;
    if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) return failure(::GetLastError());
    bytes.remove_prefix(written);
  }
  if (::FlushFileBuffers(file) == 0) return failure(::GetLastError());
  return {};
}

}  // namespace

tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes) {
  return save_file(path, bytes, ::ReplaceFileW);
}

// Replacing keeps what Windows attaches to the existing file (attributes, security, creation time); a new
// file is moved into place and the move written through before the call returns.
tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes,
                                              ReplaceFileCall replace) {
  const auto given = tavolin::wide_from_utf8(path);
  if (!given || given->empty()) return failure(ERROR_INVALID_PARAMETER);
  const auto full = full_path(*given);
  if (!full) return full.error();
  const std::wstring& target = full.value();

  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return WriteFailure{"Is a directory"};
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return failure(ERROR_ACCESS_DENIED);
  if (!exists) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return failure(error);
  }

  const std::wstring folder = target.substr(0, target.find_last_of(L'\\') + 1);
  TemporaryFileGuard guard;
  HANDLE created = INVALID_HANDLE_VALUE;
  const auto created_name = create_temporary(folder, guard, created);
  if (!created_name) return created_name.error();
  const std::wstring& temporary = created_name.value();
  Handle file(created);
  auto saved = write_and_flush(file.get(), bytes);
  if (!file.close() && saved) saved = failure(::GetLastError());

  // An interruption waits until the target holds either its old bytes or the new ones again.
  const TemporaryFileGuard::Held held;
  bool keep_temporary = false;
  if (saved && exists) {
    const Replaced replaced = replace_file(target, temporary, unused_name(folder), replace);
    if (replaced.error != ERROR_SUCCESS) saved = failure(replaced.error);
    keep_temporary = replaced.replacement_needed;
  } else if (saved && ::MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    saved = failure(::GetLastError());
  }
  if (!saved && !keep_temporary) ::DeleteFileW(temporary.c_str());
  guard.forget();
  return saved;
}

}  // namespace tavolin::cli
