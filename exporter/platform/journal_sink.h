#pragma once
// The system log on Linux: the systemd journal, with the subsystem and category as fields of their own
// (journalctl SUBSYSTEM=app.tavolin.Exporter). Where no journal runs, lines go to standard error instead.
// Built on the Linux desktop only.

#include <string>

#include "exporter/platform/log.h"
#include "exporter/platform/standard_error_sink.h"

namespace tavolin::exporter {

class JournalSink final : public LogSink {
 public:
  inline static const std::string defaultSocket = "/run/systemd/journal/socket";

  // Lines go to standard error while nothing exists at `socket`, the journal's socket when it runs (tests
  // name a missing one), and whenever the journal refuses a line.
  explicit JournalSink(std::string socket = defaultSocket);

  void write(const QString& subsystem, const QString& category, const LogMessage& message) override;

 private:
  std::string socket_;
  StandardErrorSink fallback_;
};

}  // namespace tavolin::exporter
