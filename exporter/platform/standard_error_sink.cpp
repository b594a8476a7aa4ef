#include "exporter/platform/standard_error_sink.h"

#include <QByteArray>
#include <cstdio>

namespace tavolin::exporter {

void StandardErrorSink::write(const QString& subsystem, const QString& category, const LogMessage& message) {
  const QString line =
      subsystem + QStringLiteral(" [") + category + QStringLiteral("] ") +
      (message.level == LogLevel::error ? QStringLiteral("error") : QStringLiteral("default")) +
      QStringLiteral(": ") + message.rendered() + u'\n';
  // One write per line, so that lines logged from two threads at once never interleave.
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

}  // namespace tavolin::exporter
