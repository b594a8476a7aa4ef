#pragma once
// Replacing an existing file with ReplaceFileW so that the target's name always ends up holding either its
// old bytes or the new ones, whatever ReplaceFileW reports. Its call is a parameter, so tests can answer with
// the failures Wine never gives and leave the files as Windows documents for each.

#include <windows.h>

#include <string>

namespace tavolin::front_end {

// ReplaceFileW's shape.
using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                      LPVOID exclude, LPVOID reserved);

struct Replaced {
  DWORD error = ERROR_SUCCESS;      // ERROR_SUCCESS: the target holds the new bytes
  bool replacement_needed = false;  // the replacement's file still holds the only copy of the new bytes
};

// Puts `replacement` in place of `replaced`, the old file kept under `backup` (an unused name in the same
// folder) until the new one is in place, then removed.
//   1175 ERROR_UNABLE_TO_REMOVE_REPLACED: nothing changed; the caller removes the replacement.
//   1176 ERROR_UNABLE_TO_MOVE_REPLACEMENT: where the replaced file is gone, the replacement is moved into
//   place. 1177 ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the replaced file is under the backup name and moved
//   back.
Replaced replace_file(const std::wstring& replaced, const std::wstring& replacement,
                      const std::wstring& backup, ReplaceFileCall call = ::ReplaceFileW);

}  // namespace tavolin::front_end
