#pragma once
// Writing a whole file atomically: the target is either left as it was or holds all the new bytes. The bytes
// pass the same write gate as the command line's (core/front_end/write_gate.h).

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavolin::exporter {

struct Written {
  friend bool operator==(const Written&, const Written&) = default;
};

// The file was written, or the platform's description of why it was not.
using WriteOutcome = std::variant<Written, QString>;

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes the bytes to the file at `path`, replacing any file there but `source`, the file the bytes were
  // made from, and Arc's own files, which are never written over under any spelling of their paths (no
  // source: empty).
  virtual WriteOutcome writeAtomically(const QString& path, const QByteArray& bytes,
                                       const QString& source) = 0;
};

// The write gate: a temporary file beside the target, renamed over it when complete; Arc's files refused.
class SaveFileWriter final : public FileWriter {
 public:
  // Arc's files in every Arc folder of this user are protected.
  SaveFileWriter() = default;
  // Arc's files in these folders are protected instead (a test's own).
  explicit SaveFileWriter(std::vector<std::string> arcFolders) : arcFolders_(std::move(arcFolders)) {}

  WriteOutcome writeAtomically(const QString& path, const QByteArray& bytes, const QString& source) override;

 private:
  std::optional<std::vector<std::string>> arcFolders_;
};

}  // namespace tavolin::exporter
