#pragma once
// The one way the programs write: every file and standard output passes this gate. A target is resolved once,
// into the form the writer then opens, so the check and the write can never disagree on which file it is; a
// target in the protected set (protected_files.h) is refused before a byte is written. Files are replaced
// whole or not at all: the bytes go to a temporary file in the target's folder, flushed, then renamed over
// the target (on Windows the temporary file is deleted on close until then, so even a killed process leaves
// nothing), and an interruption removes what the save had made (temporary_file_guard.h).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/front_end/protected_files.h"
#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::front_end {

// A target refused because it is protected. `emptied`: a standard stream is that file and it is already empty
// (a shell's ">" truncates before the program runs).
struct ProtectedTarget {
  ProtectedKind kind;
  bool emptied = false;
};

using NotWritten = std::variant<ProtectedTarget, WriteFailure>;

enum class StandardStream { output, error };

// The platform's form of a target (write_target.h).
class ResolvedTarget;
struct ResolvedTargetDeleter {
  void operator()(ResolvedTarget* target) const;
};
using ResolvedTargetPointer = std::unique_ptr<ResolvedTarget, ResolvedTargetDeleter>;

// A file target as the gate resolved and admitted it; only the gate makes one and only the gate writes it.
class FileTarget {
 public:
  // The path the bytes will be written to (links followed; on Windows the full path, as Windows will name
  // the file), UTF-8 on Windows.
  std::string path() const;

 private:
  friend class WriteGate;
  explicit FileTarget(ResolvedTargetPointer resolved) : resolved_(std::move(resolved)) {}
  ResolvedTargetPointer resolved_;
};

struct SavedFile {
  std::string path;  // where the bytes now are, as path() names it
};

class WriteGate {
 public:
  explicit WriteGate(ProtectedFiles protected_files) : protected_(std::move(protected_files)) {}

  // The target resolved and checked; nothing is written yet. A folder, a device or anything else that is not
  // a regular file is refused, as is a file that may not be written.
  tavolin::Result<FileTarget, NotWritten> admit(const std::string& path) const;

  // Standard output checked: a file in the protected set (sent there by the shell) is refused.
  tavolin::Result<void, NotWritten> admit_standard_output() const;
  // Standard error the same: the messages are bytes written too.
  tavolin::Result<void, NotWritten> admit_standard_error() const;

  // The bytes in place of the target's file, whole or not at all. The target is checked again just before.
  tavolin::Result<SavedFile, NotWritten> save(const FileTarget& target, std::string_view bytes) const;

  // The bytes as a new file in `folder`, under the first of `names` that no file has yet: nothing already
  // there is ever replaced, and nothing is left under any name unless the save is complete.
  tavolin::Result<SavedFile, NotWritten> save_new(const std::string& folder,
                                                  std::span<const std::string> names,
                                                  std::string_view bytes) const;

 private:
  tavolin::Result<void, NotWritten> check(const ResolvedTarget& target) const;
  tavolin::Result<void, NotWritten> admit_stream(StandardStream stream) const;

  ProtectedFiles protected_;
};

}  // namespace tavolin::front_end
