#pragma once
// The log where no system log is reachable: formatted lines on standard error,
// "<subsystem> [<category>] <level>: <line>".

#include "exporter/platform/log.h"

namespace tavolin::exporter {

class StandardErrorSink final : public LogSink {
 public:
  void write(const QString& subsystem, const QString& category, const LogMessage& message) override;
};

}  // namespace tavolin::exporter
