/*
 * Chains the strict export reader and the bookmarks renderer: a reader error goes out as
 * UnknownForm with its text, and only a successful read reaches the renderer.
 */
#include "core/library/bookmarks_from_export.h"

#include "core/import/export_reader.h"
#include "core/import/to_bookmarks.h"

namespace tavolin::library {

using boundary::export_file_error::UnknownForm;

tavolin::Result<std::string, boundary::ExportFileError> bookmarks_from_export(std::string_view export_bytes) {
  auto file = tavolin::import::file::read_export(export_bytes);
  if (!file) return boundary::ExportFileError{UnknownForm{std::move(file.error().text)}};
  return tavolin::import::bookmarks::to_bookmarks(file.value());
}

}  // namespace tavolin::library
