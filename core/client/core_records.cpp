/*
 * Builds the debug description of each declared error once, in its constructor, so that what() can
 * hand out a stored string without allocating or throwing.
 */
#include "core/client/core_records.h"

namespace tavolin::client {

namespace {

// The text as a quoted literal, the way a debug rendering shows it.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Only quotes and backslashes are escaped, so a\b becomes "a\\b"; a line break stays as it is.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

ArcSidebarError::ArcSidebarError(Case kind, std::string text) : case_(kind), text_(std::move(text)) {
  constexpr const char* type = "TavolinExporter.ArcSidebarError.";
  switch (case_) {
    case Case::NoArcData:
      description_ = std::string(type) + "NoArcData";
      break;
    case Case::NotReadable:
      description_ = std::string(type) + "NotReadable(reason: " + quoted(text_) + ")";
      break;
    case Case::UnknownForm:
      description_ = std::string(type) + "UnknownForm(detail: " + quoted(text_) + ")";
      break;
  }
}

// The description reads detail_, as the parameter has been moved from; this relies on detail_
// being declared before description_.
ExportFileError::ExportFileError(std::string detail)
    : detail_(std::move(detail)),
      description_("TavolinExporter.ExportFileError.UnknownForm(detail: " + quoted(detail_) + ")") {}

}  // namespace tavolin::client
