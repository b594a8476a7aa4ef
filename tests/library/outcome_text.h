#pragma once
// One line for what read_arc_folder answered, so a test compares a whole outcome, error text included, and a
// failing test shows what came instead.

#include <string>
#include <variant>

#include "core/library/read_arc_folder.h"

namespace tavolin_test {

inline std::string outcome_text(
    const tavolin::Result<tavolin::boundary::ArcSidebarExport, tavolin::boundary::ArcSidebarError>& result) {
  using namespace tavolin::boundary;
  using namespace tavolin::boundary::arc_sidebar_error;
  if (result) {
    const ArcSidebarExport& e = result.value();
    return "exported: spaces " + std::to_string(e.spaces) + ", pinnedTabs " + std::to_string(e.pinnedTabs) +
           ", folders " + std::to_string(e.folders) + ", favorites " + std::to_string(e.favorites) +
           ", skipped " + std::to_string(e.skipped);
  }
  const ArcSidebarError& error = result.error();
  if (std::holds_alternative<NoArcData>(error)) return "NoArcData";
  if (const auto* refused = std::get_if<NotReadable>(&error)) return "NotReadable: " + refused->reason;
  return "UnknownForm: " + std::get<UnknownForm>(error).detail;
}

}  // namespace tavolin_test
