#include "exporter/platform/journal_sink.h"

#include <QByteArray>

#include <systemd/sd-journal.h>
#include <unistd.h>

#include <cstdio>

namespace tavolin_exporter {

namespace {

// syslog(3) priorities, as the journal files them.
constexpr int noticePriority = 5;
constexpr int errorPriority = 3;

}  // namespace

void StandardErrorSink::write(const QString& subsystem, const QString& category, const LogMessage& message) {
  const QString line =
      subsystem + QStringLiteral(" [") + category + QStringLiteral("] ") +
      (message.level == LogLevel::error ? QStringLiteral("error") : QStringLiteral("default")) +
      QStringLiteral(": ") + message.rendered() + u'\n';
  // One write per line, so that lines logged from two threads at once never interleave.
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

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

}  // namespace tavolin_exporter
