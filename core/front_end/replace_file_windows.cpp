#include "core/front_end/replace_file_windows.h"

namespace tavolin::front_end {

namespace {

bool exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool move(const std::wstring& from, const std::wstring& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

// The state is read from the files rather than trusted from the code alone: with a backup name, 1176 leaves
// both files under their own names, without one it leaves the replaced file gone.
Replaced replace_file(const std::wstring& replaced, const std::wstring& replacement,
                      const std::wstring& backup, ReplaceFileCall call) {
  if (call(replaced.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
           nullptr) != 0) {
    // The new bytes are in place; a backup that cannot be removed only costs room, not the save.
    ::DeleteFileW(backup.c_str());
    return {};
  }
  const DWORD error = ::GetLastError();
  if (exists(replaced)) {
    // 1175, or 1176 with a backup name: the target was not touched. A backup made is a copy of it.
    if (exists(backup)) ::DeleteFileW(backup.c_str());
    return {error, false};
  }
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && exists(replacement) && move(replacement, replaced)) {
    if (exists(backup)) ::DeleteFileW(backup.c_str());
    return {};
  }
  // 1177, or the replacement could not be moved: the old bytes go back under the target's name.
  if (exists(backup) && move(backup, replaced)) return {error, false};
  // Neither name could be put back: leave every copy where it is.
  return {error, exists(replacement)};
}

}  // namespace tavolin::front_end
