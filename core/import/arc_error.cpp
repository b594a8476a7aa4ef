/*
 * Turns a failure of the JSON reader into refusal text; any kind other than syntax is worded as an
 * unexpected shape.
 */
#include "core/import/arc_error.h"

namespace tavolin::import::arc {

ArcError shape_error(const json::Failure& failure) {
  const char* const what = failure.kind == json::FailureKind::syntax ? "not JSON" : "unexpected shape";
  return ArcError{std::string(what) + " (line " + std::to_string(failure.line) + ", column " +
                  std::to_string(failure.column) + ")"};
}

}  // namespace tavolin::import::arc
