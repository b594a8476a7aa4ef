#pragma once
// Writing a whole file atomically: the target is either left as it was or holds all the new bytes.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavolin::exporter {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes the bytes to the file at `path`, replacing any file there but `source`, the file the bytes were
  // made from, which is never written over under any spelling of its path (none: empty); the platform's
  // description of the failure when it fails.
  virtual std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes,
                                                 const QString& source) = 0;
};

// QSaveFile: a temporary file beside the target, renamed over it when complete.
class SaveFileWriter final : public FileWriter {
 public:
  std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes,
                                         const QString& source) override;
};

}  // namespace tavolin::exporter
