/*
 * Takes a path to a saved file in a fixed order: resolve it, find where it stands, hold that
 * against the protected set, write a pending file, then give that file the target's name. The
 * order and the refusals are decided here, the file work is left to the platform half. admit stops
 * after the check and hands out the FileTarget that save needs, while save_new resolves its own
 * targets. A failed step returns at once, and the owning pointer then destroys the pending file.
 */
#include "core/front_end/write_gate.h"

#include "core/front_end/write_target.h"

namespace tavolin::front_end {

std::string FileTarget::path() const {
  return written_path(*resolved_);
}

// The place is looked up anew on each call, so the answer holds for what has the name now. A place
// that cannot be told is a refusal, not a pass.
tavolin::Result<void, NotWritten> WriteGate::check(const ResolvedTarget& target) const {
  const auto place = place_of(target);
  if (!place) return NotWritten{place.error()};
  if (const auto kind = protected_.kind_of(place.value())) return NotWritten{ProtectedTarget{*kind}};
  return {};
}

tavolin::Result<FileTarget, NotWritten> WriteGate::admit(const std::string& path) const {
  auto resolved = resolve_target(path);
  if (!resolved) return NotWritten{resolved.error()};
  if (auto checked = check(*resolved.value()); !checked) return checked.error();
  return FileTarget(std::move(resolved).value());
}

tavolin::Result<void, NotWritten> WriteGate::admit_stream(StandardStream stream) const {
  const auto output = standard_stream_file(stream);
  if (!output) return {};
  // Where it stands, for the names Arc uses, when the system says.
  std::optional<TargetPlace> place;
  // A path that cannot be resolved or placed is no error here: place stays empty and the identity
  // alone is compared.
  if (output->path) {
    if (auto target = resolve_target(*output->path)) {
      if (auto found = place_of(*target.value())) place = std::move(found).value();
    }
  }
  if (const auto kind = protected_.kind_of(output->identity, place)) {
    return NotWritten{ProtectedTarget{*kind, output->empty}};
  }
  return {};
}

tavolin::Result<void, NotWritten> WriteGate::admit_standard_output() const {
  return admit_stream(StandardStream::output);
}

tavolin::Result<void, NotWritten> WriteGate::admit_standard_error() const {
  return admit_stream(StandardStream::error);
}

tavolin::Result<SavedFile, NotWritten> WriteGate::save(const FileTarget& target,
                                                       std::string_view bytes) const {
  const ResolvedTarget& resolved = *target.resolved_;
  auto pending = write_pending(resolved, bytes, true);
  if (!pending) return NotWritten{pending.error()};
  // Whatever came to stand at the name while the bytes were made is checked as the first one was.
  if (auto checked = check(resolved); !checked) return checked.error();
  if (auto replaced = replace_with(*pending.value(), resolved); !replaced)
    return NotWritten{replaced.error()};
  return SavedFile{written_path(resolved)};
}

tavolin::Result<SavedFile, NotWritten> WriteGate::save_new(const std::string& folder,
                                                           std::span<const std::string> names,
                                                           std::string_view bytes) const {
  if (names.empty()) return NotWritten{WriteFailure{"no name to save under"}};
  // An empty folder adds no separator, so the names stay relative to the current one; "out" and
  // "out/" both give "out/a.html" for "a.html".
  const std::string separator = folder.empty() || folder.ends_with('/') || folder.ends_with('\\') ? "" : "/";
  // The pending file waits in the folder every name is tried in; each name is checked when its turn comes.
  auto first = resolve_target(folder + separator + names.front());
  if (!first) return NotWritten{first.error()};
  auto pending = write_pending(*first.value(), bytes, false);
  if (!pending) return NotWritten{pending.error()};
  for (const std::string& name : names) {
    auto target = resolve_target(folder + separator + name);
    if (!target) return NotWritten{target.error()};
    // Asked before the check, so a protected file that has the name is passed over, while a free
    // name the set refuses ends the whole save.
    if (name_taken(*target.value())) continue;
    if (auto checked = check(*target.value()); !checked) return checked.error();
    const auto created = create_with(*pending.value(), *target.value());
    if (!created) return NotWritten{created.error()};
    // False means the name was taken after name_taken looked; the same pending file is then tried
    // under the next name, its bytes not written again.
    if (created.value()) return SavedFile{written_path(*target.value())};
  }
  return NotWritten{
      WriteFailure{"every name from \"" + names.front() + "\" to \"" + names.back() + "\" is taken"}};
}

}  // namespace tavolin::front_end
