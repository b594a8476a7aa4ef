#pragma once
// A log sink that keeps every line in memory, for tests that check what the application logs. Safe to write
// from any thread.

#include <QString>
#include <mutex>
#include <vector>

#include "exporter/platform/log.h"

namespace tavolin::exporter::test_support {

struct LoggedLine {
  QString subsystem;
  QString category;
  LogMessage message;
};

class MemoryLogSink final : public LogSink {
 public:
  void write(const QString& subsystem, const QString& category, const LogMessage& message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back({subsystem, category, message});
  }

  // Everything written so far, oldest first.
  std::vector<LoggedLine> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // The lines as the system log shows them, private arguments redacted.
  std::vector<QString> rendered() const {
    std::vector<QString> texts;
    for (const LoggedLine& line : lines()) texts.push_back(line.message.rendered());
    return texts;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedLine> lines_;
};

}  // namespace tavolin::exporter::test_support
