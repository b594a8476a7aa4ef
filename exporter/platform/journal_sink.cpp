#include "exporter/platform/journal_sink.h"

#include <QByteArray>

#include <systemd/sd-journal.h>
#include <unistd.h>

namespace tavolin::exporter {

namespace {

// syslog(3) priorities, as the journal files them.
constexpr int noticePriority = 5;
constexpr int errorPriority = 3;

}  // namespace

JournalSink::JournalSink(std::string socket) : socket_(std::move(socket)) {}

void JournalSink::write(const QString& subsystem, const QString& category, const LogMessage& message) {
  // Where the journal's socket is missing sd_journal_send drops the line and reports success, so the socket
  // is looked for first, on every line: the journal can start or stop while the application runs.
  if (::access(socket_.c_str(), F_OK) == 0) {
    const QByteArray text = message.rendered().toUtf8();
    const QByteArray subsystemText = subsystem.toUtf8();
    const QByteArray categoryText = category.toUtf8();
    const int sent = sd_journal_send("MESSAGE=%s", text.constData(), "PRIORITY=%i",
                                     message.level == LogLevel::error ? errorPriority : noticePriority,
                                     "SUBSYSTEM=%s", subsystemText.constData(), "CATEGORY=%s",
                                     categoryText.constData(), "SYSLOG_IDENTIFIER=tavolin-exporter", nullptr);
    if (sent >= 0) return;
  }
  fallback_.write(subsystem, category, message);
}

}  // namespace tavolin::exporter
