#pragma once
// The write gate's platform half: a target resolved once into the form the writer opens, where it stands, and
// the temporary file that becomes it. POSIX: the target's folder held open and the name in it, every call
// made relative to that folder. Windows: the full path as Windows itself would make it of the name given.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/front_end/protected_files.h"
#include "core/front_end/write_failure.h"
#include "core/front_end/write_gate.h"
#include "core/support/result.h"

namespace tavolin::front_end {

class PendingFile;

struct PendingFileDeleter {
  void operator()(PendingFile* file) const;
};
using PendingFilePointer = std::unique_ptr<PendingFile, PendingFileDeleter>;

// Links followed to the end. A name that can only be a folder ("", ".", "..") or a device is refused.
tavolin::Result<ResolvedTargetPointer, WriteFailure> resolve_target(const std::string& path);

// The path the target's bytes go to, UTF-8 on Windows.
std::string written_path(const ResolvedTarget& target);

// Where the target stands now. A target that exists and is not a regular file, or may not be written, is
// refused.
tavolin::Result<TargetPlace, WriteFailure> place_of(const ResolvedTarget& target);

// Whether anything (a file, a folder, a link) has the target's name.
bool name_taken(const ResolvedTarget& target);

// Standard output's file and, where the system can tell, its path; nothing for a terminal, a pipe or a
// device. `empty`: the file holds no bytes.
struct StandardOutputFile {
  FileIdentity identity;
  std::optional<std::string> path;
  bool empty = false;
};
std::optional<StandardOutputFile> standard_stream_file(StandardStream stream);

// The bytes in a new temporary file in the target's folder, flushed, under no name the user would take for
// theirs. `replacing`: an existing target's mode (POSIX) is given to it; else the mode of a new file. Only
// one at a time.
tavolin::Result<PendingFilePointer, WriteFailure> write_pending(const ResolvedTarget& target,
                                                                std::string_view bytes, bool replacing);

// The pending file in place of the target, whole: the only step the target sees.
tavolin::Result<void, WriteFailure> replace_with(PendingFile& pending, const ResolvedTarget& target);

// The pending file under the target's name only if nothing has that name yet; false when something has.
tavolin::Result<bool, WriteFailure> create_with(PendingFile& pending, const ResolvedTarget& target);

}  // namespace tavolin::front_end
