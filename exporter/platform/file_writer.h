#pragma once
// Writing a whole file atomically: the target is either left as it was or holds all the new bytes.

#include <QByteArray>
#include <QString>
#include <variant>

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
  // made from, which is never written over under any spelling of its path (none: empty).
  virtual WriteOutcome writeAtomically(const QString& path, const QByteArray& bytes,
                                       const QString& source) = 0;
};

// QSaveFile: a temporary file beside the target, renamed over it when complete.
class SaveFileWriter final : public FileWriter {
 public:
  WriteOutcome writeAtomically(const QString& path, const QByteArray& bytes, const QString& source) override;
};

}  // namespace tavolin::exporter
