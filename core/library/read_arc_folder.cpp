#include "core/library/read_arc_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "core/library/constants.h"
#include "core/library/sidebar_handle.h"
#include "core/support/huge_pages.h"

namespace tavolin::library {

using boundary::ArcSidebarError;
using boundary::ArcSidebarExport;
using boundary::arc_sidebar_error::NoArcData;
using boundary::arc_sidebar_error::NotReadable;
using boundary::arc_sidebar_error::UnknownForm;

namespace {

using tavolin::Result;

// Bytes read from the file, never zero-filled first: the whole file is read into it.
struct Bytes {
  tavolin::FilledBytes data;
  std::size_t capacity = 0;
  std::size_t size = 0;

  std::string_view view() const { return {data.get(), size}; }

  void grow_to(std::size_t new_capacity) {
    tavolin::FilledBytes bigger(static_cast<char*>(tavolin::allocate_for_filling(new_capacity)));
    if (bigger == nullptr && new_capacity > 0) throw std::bad_alloc();
    if (size > 0) std::memcpy(bigger.get(), data.get(), size);
    data = std::move(bigger);
    capacity = new_capacity;
  }
};

// Reads from the start to the end of the file, never more than the read cap. The buffer starts at the size
// the file reported; once it is full a small probe tells the end of the file from a file that grew meanwhile,
// so an unchanged file costs exactly one allocation.
Result<void, ArcSidebarError> read_whole(SidebarHandle& file, std::size_t reported_size, Bytes& bytes) {
  try {
    bytes.grow_to(reported_size);
    char probe[4096];
    while (bytes.size < read_cap) {
      const bool full = bytes.size == bytes.capacity;
      auto count = full ? file.read(probe, std::min(sizeof probe, read_cap - bytes.size))
                        : file.read(bytes.data.get() + bytes.size, bytes.capacity - bytes.size);
      if (!count) return std::move(count).error();
      const std::size_t arrived = count.value();
      if (arrived == 0) break;
      if (full) {
        bytes.grow_to(std::min(read_cap, std::max({bytes.capacity * 2, bytes.size + arrived, sizeof probe})));
        std::memcpy(bytes.data.get() + bytes.size, probe, arrived);
      }
      bytes.size += arrived;
    }
  } catch (const std::bad_alloc&) {
    return ArcSidebarError{NotReadable{"out of memory"}};
  }
  return {};
}

Result<Bytes, ArcSidebarError> read_sidebar_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) return ArcSidebarError{NotReadable{"invalid input parameter"}};
  auto opened = SidebarHandle::open(path);
  if (!opened) return std::move(opened).error();
  SidebarHandle& file = opened.value();
  if (file.reported_size() > size_limit) return ArcSidebarError{UnknownForm{std::string(over_size_detail)}};

  Bytes bytes;
  if (auto read = read_whole(file, static_cast<std::size_t>(file.reported_size()), bytes); !read) {
    return std::move(read).error();
  }
  file.close();
  if (bytes.size > size_limit) return ArcSidebarError{UnknownForm{std::string(over_size_detail)}};
  return bytes;
}

// The separator the folder itself uses. Windows takes "/" as well as "\", except in a "\\?\" path, which it
// passes on unparsed: there only "\" separates names.
char separator_of(const std::string& folder) {
#ifdef _WIN32
  if (folder.find('\\') != std::string::npos) return '\\';
#else
  (void)folder;
#endif
  return '/';
}

bool ends_in_separator(const std::string& folder) {
#ifdef _WIN32
  if (folder.back() == '\\') return true;
#endif
  return folder.back() == '/';
}

}  // namespace

std::string sidebar_path(const std::string& folder) {
  if (folder.empty()) return std::string(sidebar_file_name);
  return ends_in_separator(folder) ? folder + std::string(sidebar_file_name)
                                   : folder + separator_of(folder) + std::string(sidebar_file_name);
}

Result<tavolin::import::arc::Parsed, ArcSidebarError> parse_arc_folder(
    const std::string& folder, const tavolin::import::arc::ParseOptions& options) {
  auto bytes = read_sidebar_file(sidebar_path(folder));
  if (!bytes) return std::move(bytes).error();
  auto converted = tavolin::import::arc::parse(bytes.value().view(), options);
  if (!converted) return ArcSidebarError{UnknownForm{std::move(converted).error().text}};
  return std::move(converted).value();
}  // the file's bytes are released here; the export model owns its text

Result<ArcSidebarExport, ArcSidebarError> read_arc_folder(std::string folder) {
  auto read = parse_arc_folder(folder, {});
  if (!read) return std::move(read).error();
  const tavolin::import::arc::Parsed& parsed = read.value();

  std::string rendered;
  try {
    rendered = tavolin::import::file::to_json(parsed.file);
  } catch (const std::bad_alloc&) {
    // Rendering fails only for want of memory, and this operation names that outcome itself.
    return ArcSidebarError{UnknownForm{std::string(render_failure_detail)}};
  }
  return ArcSidebarExport{.spaces = parsed.spaces,
                          .pinnedTabs = parsed.pinned_tabs,
                          .folders = parsed.folders,
                          .favorites = parsed.favorites,
                          .skipped = parsed.skipped,
                          .file = std::move(rendered)};
}

}  // namespace tavolin::library
