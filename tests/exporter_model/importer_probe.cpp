// Reads a folder with the importer's blocking read and prints the outcome and the log lines it wrote; run
// against a stand-in core library that fails internally, to see how the importer reports a failure of the
// core.

#include <QCoreApplication>
#include <cstdio>

#include "exporter/model/importer.h"
#include "tests/exporter_platform/captured_log.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return 2;
  tavolin::exporter::test_support::CapturedLog log;
  const auto outcome = tavolin::exporter::Importer::readOffMain(QString::fromLocal8Bit(argv[1]));
  const char* seen =
      std::holds_alternative<tavolin::exporter::ArcExport>(outcome) ? "export"
      : std::get<tavolin::exporter::ArcReadError>(outcome) == tavolin::exporter::ArcReadError::noData
          ? "noData"
          : "unknownForm";
  std::printf("outcome: %s\n", seen);
  for (const QString& line : log.lines()) std::printf("%s\n", line.toUtf8().constData());
  return 0;
}
