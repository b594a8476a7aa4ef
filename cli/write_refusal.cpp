/*
 * Turns the reason a file was not written into a phrase for the user. why_not_written picks by the
 * variant's alternative: a write failure already carries its own words, while a protected target
 * gets a sentence built by refusal around the name what_it_is gives its kind.
 */
#include "cli/write_refusal.h"

#include <variant>

#include "core/support/overloaded.h"

namespace tavolin::cli {

namespace {

using tavolin::front_end::ProtectedKind;

std::string what_it_is(ProtectedKind kind) {
  switch (kind) {
    case ProtectedKind::arc_sidebar:
      return "Arc's sidebar file";
    case ProtectedKind::arc_file:
      return "one of Arc's own files";
    case ProtectedKind::file_read:
      return "the export file being read";
  }
  // Reached only by a value outside the enumerators above; the wording stays true without naming
  // the file.
  return "a file that is never written over";
}

std::string refusal(const tavolin::front_end::ProtectedTarget& target) {
  const std::string what = "that is " + what_it_is(target.kind);
  if (!target.emptied) return what + ", which is never written over";
  // The shell opened it with ">" before the program ran: nothing we do can keep its bytes, so say where
  // Arc keeps earlier copies.
  std::string said =
      what + ", which the shell emptied (\">\") before tavolin-core started; nothing was written to it";
  // The hint is about copies of Arc's files, so it is left out for an export file.
  if (target.kind != ProtectedKind::file_read) {
    said += ". Arc keeps dated copies of its sidebar beside it (StorableSidebar.<date>.json)";
  }
  return said;
}

}  // namespace

std::string why_not_written(const tavolin::front_end::NotWritten& not_written) {
  return std::visit(
      tavolin::Overloaded{[](const tavolin::front_end::ProtectedTarget& target) { return refusal(target); },
                          [](const tavolin::front_end::WriteFailure& failure) { return failure.why; }},
      not_written);
}

}  // namespace tavolin::cli
