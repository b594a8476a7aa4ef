#pragma once
// Captures the exporter log's lines for the duration of a test, as the system log would show them.

#include <QStringList>
#include <memory>

#include "exporter/platform/log.h"
#include "tests/exporter_platform/memory_log_sink.h"

namespace tavolin::exporter::test_support {

class CapturedLog {
 public:
  CapturedLog() : sink_(std::make_shared<MemoryLogSink>()) { setExporterLogSink(sink_); }
  ~CapturedLog() { setExporterLogSink(nullptr); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // "default: <line>" or "error: <line>", private arguments redacted, in the order written; a line from
  // another logger than the exporter's is marked.
  QStringList lines() const {
    QStringList seen;
    for (const LoggedLine& line : sink_->lines()) {
      const bool ours =
          line.subsystem == QLatin1String(applicationIdentifier) && line.category == QLatin1String("export");
      seen.append(QLatin1String(ours ? "" : "(foreign logger) ") +
                  QLatin1String(line.message.level == LogLevel::error ? "error: " : "default: ") +
                  line.message.rendered());
    }
    return seen;
  }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace tavolin::exporter::test_support
