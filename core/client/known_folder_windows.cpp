#include "core/client/known_folder.h"

#include <memory>

namespace tavolin::client {

std::optional<std::wstring> knownFolder(const KNOWNFOLDERID& folder) {
  PWSTR path = nullptr;
  const HRESULT found = ::SHGetKnownFolderPath(folder, KF_FLAG_DONT_VERIFY, nullptr, &path);
  // The path is the caller's to free even when the call fails.
  const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(path, &::CoTaskMemFree);
  if (FAILED(found) || path == nullptr || *path == L'\0') return std::nullopt;
  return std::wstring(path);
}

}  // namespace tavolin::client
