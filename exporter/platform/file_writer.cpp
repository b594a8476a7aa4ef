/*
 * Puts an export's bytes on disk through the core's write gate and turns a refusal or a failed
 * write into text. The protected files are gathered first, because the gate takes them over when
 * it is built. The target must then be admitted before it can be saved, and a failure at either
 * step leaves through the same wording.
 */
#include "exporter/platform/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/front_end/write_gate.h"
#include "core/support/overloaded.h"

namespace tavolin::exporter {

namespace {

using tavolin::front_end::ProtectedKind;

// As the core takes paths: UTF-8 on Windows, the file system's own bytes elsewhere.
std::string nativeText(const QString& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(path).toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

QString refusal(const tavolin::front_end::ProtectedTarget& target) {
  switch (target.kind) {
    case ProtectedKind::arc_sidebar:
      return QStringLiteral("that is Arc’s sidebar file, which is never written over");
    case ProtectedKind::arc_file:
      return QStringLiteral("that is one of Arc’s own files, which is never written over");
    // Falls to the return after the switch, so a value outside the three kinds still yields a
    // text.
    case ProtectedKind::file_read:
      break;
  }
  return QStringLiteral("that is the file the export was read from, which is never written over");
}

QString why(const tavolin::front_end::NotWritten& notWritten) {
  return std::visit(
      tavolin::Overloaded{[](const tavolin::front_end::ProtectedTarget& target) { return refusal(target); },
                          [](const tavolin::front_end::WriteFailure& failure) {
                            return QString::fromStdString(failure.why);
                          }},
      notWritten);
}

}  // namespace

WriteOutcome SaveFileWriter::writeAtomically(const QString& path, const QByteArray& bytes,
                                             const QString& source) {
  tavolin::front_end::ProtectedFiles protectedFiles;
  if (!source.isEmpty()) {
    // The source's folder counts as an Arc folder too: for a source /a/b.json, Arc's files in /a
    // are protected as well as b.json itself.
    protectedFiles.add_arc_folder(nativeText(QFileInfo(source).absolutePath()));
    protectedFiles.add_file_read(nativeText(source));
  }
  // A list that is given but empty still counts: no folder is added and this user's Arc folders
  // are not used.
  if (arcFolders_) {
    for (const std::string& folder : *arcFolders_) protectedFiles.add_arc_folder(folder);
  } else {
    protectedFiles.add_arc_folders_of_this_user();
  }
  const tavolin::front_end::WriteGate gate(std::move(protectedFiles));
  const auto target = gate.admit(nativeText(path));
  if (!target) return why(target.error());
  const auto saved =
      gate.save(target.value(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!saved) return why(saved.error());
  return Written{};
}

}  // namespace tavolin::exporter
