#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "core/front_end/save_file_windows.h"
#include "core/front_end/temporary_file_guard.h"
#include "core/front_end/windows_error_text.h"
#include "core/front_end/write_target.h"
#include "core/support/wide_text.h"

namespace tavolin::front_end {

namespace {

constexpr wchar_t sidebar_name[] = L"StorableSidebar.json";

WriteFailure failure(DWORD error) {
  return WriteFailure{windows_error_text(error)};
}

// The full path as Windows itself makes it of a name ("name." is "name", "NUL" is "\\.\NUL"), "\\" between
// names; one of MAX_PATH characters or more is given its long form ("\\?\"), which the file calls take
// whatever its length and whatever the system's long-path setting.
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
  return tavolin::long_path_form(std::move(full));
}

std::optional<FileIdentity> identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// The identity of the file or folder at a full path, or the error.
tavolin::Result<FileIdentity, WriteFailure> identity_at(const std::wstring& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failure(::GetLastError());
  const auto identity = identity_of(handle);
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!identity) return failure(error);
  return *identity;
}

bool is_device(const std::wstring& full) {
  return full.starts_with(L"\\\\.\\");
}

// A name in the target's folder for the bytes until they are complete. Short whatever the target's name, so
// that a target named as long as the file system allows can be saved.
std::wstring unused_name(const std::wstring& folder) {
  static std::random_device random;
  std::wstring name = folder + L".tavolin-";
  for (int i = 0; i < 6; ++i) name += L"abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return name;
}

}  // namespace

class ResolvedTarget {
 public:
  std::wstring full;    // what every call below opens
  std::wstring folder;  // the full path's folder, with its final "\"
  std::wstring name;
  bool long_form_added = false;  // "\\?\" was added here, so the user is shown the path without it
};

void ResolvedTargetDeleter::operator()(ResolvedTarget* target) const {
  std::default_delete<ResolvedTarget>()(target);
}

tavolin::Result<ResolvedTargetPointer, WriteFailure> resolve_target(const std::string& path) {
  const auto given = tavolin::wide_from_utf8(path);
  if (!given || given->empty()) return failure(ERROR_INVALID_PARAMETER);
  auto full = full_path(*given);
  if (!full) return full.error();
  ResolvedTargetPointer target(new ResolvedTarget);
  target->full = std::move(full).value();
  if (is_device(target->full)) return WriteFailure{"a device, not a file"};
  const std::size_t separator = target->full.find_last_of(L'\\');
  target->folder = target->full.substr(0, separator + 1);
  target->name = target->full.substr(separator + 1);
  if (target->name.empty()) return WriteFailure{"Is a directory"};
  target->long_form_added = !given->starts_with(L"\\\\?\\") && target->full.starts_with(L"\\\\?\\");
  return target;
}

std::string written_path(const ResolvedTarget& target) {
  if (!target.long_form_added) return tavolin::utf8_from_wide(target.full);
  if (target.full.starts_with(L"\\\\?\\UNC\\"))
    return tavolin::utf8_from_wide(L"\\\\" + target.full.substr(8));
  return tavolin::utf8_from_wide(target.full.substr(4));
}

tavolin::Result<TargetPlace, WriteFailure> place_of(const ResolvedTarget& target) {
  TargetPlace place;
  place.name = tavolin::utf8_from_wide(target.name);
  const auto folder = identity_at(target.folder);
  if (!folder) return folder.error();
  place.folder = folder.value();
  const DWORD sidebar = ::GetFileAttributesW((target.folder + sidebar_name).c_str());
  place.folder_holds_arc_sidebar =
      sidebar != INVALID_FILE_ATTRIBUTES && (sidebar & FILE_ATTRIBUTE_DIRECTORY) == 0;

  const DWORD attributes = ::GetFileAttributesW(target.full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return failure(error);
    return place;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return WriteFailure{"Is a directory"};
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return WriteFailure{"a device, not a file"};
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return failure(ERROR_ACCESS_DENIED);
  const auto file = identity_at(target.full);
  if (!file) return file.error();
  place.file = file.value();
  return place;
}

bool name_taken(const ResolvedTarget& target) {
  return ::GetFileAttributesW(target.full.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<StandardOutputFile> standard_stream_file(StandardStream stream) {
  const HANDLE output =
      ::GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr || ::GetFileType(output) != FILE_TYPE_DISK) {
    return std::nullopt;
  }
  const auto identity = identity_of(output);
  if (!identity) return std::nullopt;
  LARGE_INTEGER size{};
  StandardOutputFile file{*identity, std::nullopt, ::GetFileSizeEx(output, &size) != 0 && size.QuadPart == 0};
  // Its path, as Windows names the file it opened.
  std::wstring where(32768, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(output, where.data(), static_cast<DWORD>(where.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length > 0 && length < where.size()) {
    where.resize(length);
    file.path = tavolin::utf8_from_wide(where);
  }
  return file;
}

// The bytes, complete and flushed, in a temporary file of the target's folder that Windows deletes when it
// is closed, by this program or by the end of its process however it ends, until the swap itself.
class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    const TemporaryFileGuard::Held held;
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    if (!temporary.empty() && !keep) ::DeleteFileW(temporary.c_str());
    guard.forget();
  }

  // Closes the file without deleting it: the swap is next.
  tavolin::Result<void, WriteFailure> close_for_swap() {
    if (handle == INVALID_HANDLE_VALUE) return {};
    FILE_DISPOSITION_INFO keep_it{FALSE};
    const bool kept =
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &keep_it, sizeof keep_it) != 0;
    const DWORD error = ::GetLastError();
    const bool closed = ::CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE)) != 0;
    if (!kept && armed) return failure(error);
    if (!closed) return failure(::GetLastError());
    return {};
  }

  TemporaryFileGuard guard;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  bool armed = false;  // Windows deletes it on close
  bool keep = false;   // it holds the only copy of the new bytes (replace_file_windows.h)
};

void PendingFileDeleter::operator()(PendingFile* file) const {
  std::default_delete<PendingFile>()(file);
}

namespace {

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

// The temporary file, created and tracked by the guard as one step. Others may delete it while it is open, so
// that the guard's handler, on its own thread, can take it away while the save still writes.
tavolin::Result<void, WriteFailure> create_temporary(PendingFile& pending, const std::wstring& folder) {
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring name = unused_name(folder);
    const TemporaryFileGuard::Held held;
    const HANDLE created = ::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      pending.handle = created;
      pending.temporary = name;
      if (!pending.guard.track(name)) return failure(ERROR_FILENAME_EXCED_RANGE);
      FILE_DISPOSITION_INFO delete_it{TRUE};
      pending.armed =
          ::SetFileInformationByHandle(created, FileDispositionInfo, &delete_it, sizeof delete_it) != 0;
      return {};
    }
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failure(error);
  }
  return failure(error);
}

}  // namespace

tavolin::Result<PendingFilePointer, WriteFailure> write_pending(const ResolvedTarget& target,
                                                                std::string_view bytes, bool) {
  PendingFilePointer pending(new PendingFile);
  if (auto created = create_temporary(*pending, target.folder); !created) return created.error();
  if (auto written = write_and_flush(pending->handle, bytes); !written) return written.error();
  return pending;
}

namespace {

tavolin::Result<void, WriteFailure> replace_with(PendingFile& pending, const ResolvedTarget& target,
                                                 ReplaceFileCall replace) {
  // An interruption waits until the target holds either its old bytes or the new ones again.
  const TemporaryFileGuard::Held held;
  if (auto closed = pending.close_for_swap(); !closed) return closed;
  // Replacing keeps what Windows attaches to the existing file (attributes, security, creation time); a new
  // file is moved into place and the move written through before the call returns.
  if (::GetFileAttributesW(target.full.c_str()) != INVALID_FILE_ATTRIBUTES) {
    const Replaced replaced =
        replace_file(target.full, pending.temporary, unused_name(target.folder), replace);
    pending.keep = replaced.replacement_needed;
    if (replaced.error != ERROR_SUCCESS) return failure(replaced.error);
  } else if (::MoveFileExW(pending.temporary.c_str(), target.full.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return failure(::GetLastError());
  }
  pending.temporary.clear();
  pending.guard.forget();
  return {};
}

}  // namespace

tavolin::Result<void, WriteFailure> replace_with(PendingFile& pending, const ResolvedTarget& target) {
  return replace_with(pending, target, ::ReplaceFileW);
}

tavolin::Result<bool, WriteFailure> create_with(PendingFile& pending, const ResolvedTarget& target) {
  const TemporaryFileGuard::Held held;
  if (auto closed = pending.close_for_swap(); !closed) return closed.error();
  // Without MOVEFILE_REPLACE_EXISTING a name taken since it was looked at stays the other file's.
  if (::MoveFileExW(pending.temporary.c_str(), target.full.c_str(), MOVEFILE_WRITE_THROUGH) == 0) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    return failure(error);
  }
  pending.temporary.clear();
  pending.guard.forget();
  return true;
}

tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes,
                                              ReplaceFileCall replace) {
  auto target = resolve_target(path);
  if (!target) return target.error();
  if (auto place = place_of(*target.value()); !place) return place.error();
  auto pending = write_pending(*target.value(), bytes, true);
  if (!pending) return pending.error();
  return replace_with(*pending.value(), *target.value(), replace);
}

}  // namespace tavolin::front_end
