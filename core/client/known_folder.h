#pragma once
// The user's folders as Windows names them (home, local application data), wherever the user or an
// administrator moved them; the environment is not asked, since a program started by another may inherit it.
#ifdef _WIN32

#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>

namespace tavolin::client {

// Nothing when Windows has no such folder for this user.
std::optional<std::wstring> knownFolder(const KNOWNFOLDERID& folder);

}  // namespace tavolin::client

#endif
