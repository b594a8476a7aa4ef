#include "exporter/platform/file_writer.h"

#include <QSaveFile>

#include "core/client/file_identity.h"

namespace tavolin::exporter {

WriteOutcome SaveFileWriter::writeAtomically(const QString& path, const QByteArray& bytes,
                                             const QString& source) {
  // Compared by identity (links, "..", another spelling of the same file), as the command-line tool does.
  if (!source.isEmpty() && tavolin::client::sameFile(path.toStdString(), source.toStdString())) {
    return QStringLiteral("that is Arc’s sidebar file, which is never written over");
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return Written{};
}

}  // namespace tavolin::exporter
