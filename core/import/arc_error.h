#pragma once
// Why the import refused a document: one fixed, human-readable text.

#include <string>

#include "core/json/failure.h"

namespace tavolin::import::arc {

struct ArcError {
  std::string text;

  friend bool operator==(const ArcError&, const ArcError&) = default;
};

// "not JSON (line L, column C)" for a syntax failure, "unexpected shape (line L, column C)" for a shape one.
ArcError shape_error(const json::Failure& failure);

}  // namespace tavolin::import::arc
