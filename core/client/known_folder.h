#pragma once
// The user's folders as Windows names them (home, local application data), wherever the user or an
// administrator moved them; the environment is not asked, since a program started by another may inherit it.
#ifdef _WIN32

#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>

namespace tavolin::client {

// Where Windows puts that folder for this user, whether or not it exists now (the caller says which it is);
// nothing when Windows names none.
std::optional<std::wstring> knownFolder(const KNOWNFOLDERID& folder);

}  // namespace tavolin::client

#endif
