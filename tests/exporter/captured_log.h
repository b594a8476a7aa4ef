#pragma once
// Captures the exporter log's lines, as the system log would show them, for the duration of a test.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <memory>

#include "exporter/platform/journal_sink.h"
#include "exporter/platform/log.h"

namespace tavolin_exporter::testing {

class CapturedLog {
 public:
  CapturedLog() : sink_(std::make_shared<Sink>()) { setExporterLogSink(sink_); }
  ~CapturedLog() { setExporterLogSink(std::make_shared<JournalSink>()); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // "default: <line>" or "error: <line>", private arguments redacted, in the order written.
  QStringList lines() const {
    QMutexLocker lock(&sink_->mutex);
    return sink_->lines;
  }

 private:
  struct Sink final : LogSink {
    void write(const QString& subsystem, const QString& category, const LogMessage& message) override {
      QMutexLocker lock(&mutex);
      const bool ours =
          subsystem == QLatin1String(applicationIdentifier) && category == QLatin1String("export");
      lines.append(QString::fromLatin1(ours ? "" : "(foreign logger) ") +
                   QString::fromLatin1(message.level == LogLevel::error ? "error: " : "default: ") +
                   message.rendered());
    }
    QMutex mutex;
    QStringList lines;
  };
  std::shared_ptr<Sink> sink_;
};

}  // namespace tavolin_exporter::testing
