#include "cli/windows_desktop.h"

#include <windows.h>
// after windows.h, which they need
#include <objbase.h>
#include <shlobj.h>

#include <iostream>
#include <memory>

#include "core/client/arc_folder.h"
#include "core/client/known_folder.h"
#include "core/support/wide_text.h"

namespace tavolin::cli {

namespace {

// COM on this thread for as long as the object lives. A thread already in another kind of apartment can use
// the shell all the same; only an initialisation made here is undone here.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

struct ItemListFree {
  void operator()(ITEMIDLIST* items) const { ::ILFree(items); }
};

}  // namespace

bool console_is_own() {
  DWORD processes[2] = {};
  return ::GetConsoleProcessList(processes, 2) == 1;
}

std::optional<std::string> WindowsDesktop::arc_folder() {
  return tavolin::client::usualArcFolder();
}

std::optional<std::string> WindowsDesktop::downloads_folder() {
  const auto folder = tavolin::client::knownFolder(FOLDERID_Downloads);
  if (!folder) return std::nullopt;
  return tavolin::utf8_from_wide(*folder);
}

bool WindowsDesktop::show_in_folder(const std::string& file) {
  const auto wide = tavolin::wide_from_utf8(file);
  if (!wide) return false;
  const ComApartment apartment;
  if (!apartment.usable()) return false;
  ITEMIDLIST* parsed = nullptr;
  if (FAILED(::SHParseDisplayName(wide->c_str(), nullptr, &parsed, 0, nullptr))) parsed = nullptr;
  // A name the shell's own parser does not take may still be a path it can make an item of.
  const std::unique_ptr<ITEMIDLIST, ItemListFree> item(
      parsed != nullptr ? parsed : ::ILCreateFromPathW(wide->c_str()));
  if (item == nullptr) return false;
  return SUCCEEDED(::SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0));
}

void WindowsDesktop::wait_for_enter() {
  std::string line;
  std::getline(std::cin, line);
}

}  // namespace tavolin::cli
