#include "core/client/core_records.h"

namespace tavolin_client {

namespace {

// The text as a quoted literal, the way a debug rendering shows it.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Mixes a value into a hash seed, for the records' hashes.
std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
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

ExportFileError::ExportFileError(std::string detail)
    : detail_(std::move(detail)),
      description_("TavolinExporter.ExportFileError.UnknownForm(detail: " + quoted(detail_) + ")") {}

}  // namespace tavolin_client

std::size_t std::hash<tavolin_client::ArcSidebarExport>::operator()(
    const tavolin_client::ArcSidebarExport& e) const noexcept {
  std::size_t seed = std::hash<std::string>{}(e.file);
  for (const std::uint32_t count : {e.spaces, e.pinnedTabs, e.folders, e.favorites, e.skipped}) {
    seed = tavolin_client::combine(seed, count);
  }
  return seed;
}

std::size_t std::hash<tavolin_client::TabMemory>::operator()(
    const tavolin_client::TabMemory& t) const noexcept {
  return tavolin_client::combine(tavolin_client::combine(std::hash<std::uint64_t>{}(t.id), t.memoryBytes),
                                 t.lastUsed);
}
