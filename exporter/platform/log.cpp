#include "exporter/platform/log.h"

#if defined(TAVOLIN_LINUX_DESKTOP)
#include "exporter/platform/journal_sink.h"
#else
#include "exporter/platform/standard_error_sink.h"
#endif

#include <QStringView>
#include <mutex>

namespace tavolin::exporter {

namespace {

struct Placeholder {
  QStringView text;
  bool isPublic;
};

// The four conversions a format may hold. The letter after the privacy mark only documents the argument's
// kind: an argument renders as what it holds.
constexpr Placeholder placeholders[] = {
    {u"%{public}ld", true},
    {u"%{public}s", true},
    {u"%{private}ld", false},
    {u"%{private}s", false},
};

QString shown(const LogArgument& argument) {
  if (!argument.isPublic) return QStringLiteral("<private>");
  if (const auto* number = std::get_if<std::int64_t>(&argument.value)) return QString::number(*number);
  return std::get<QString>(argument.value);
}

// The system log of this build: the journal on the Linux desktop, standard error elsewhere.
std::shared_ptr<LogSink> systemLogSink() {
#if defined(TAVOLIN_LINUX_DESKTOP)
  return std::make_shared<JournalSink>();
#else
  return std::make_shared<StandardErrorSink>();
#endif
}

// Switchable from tests while other threads log: writers take their own reference to the current sink and
// write outside the lock, so a slow sink never holds up a replacement.
class ExporterSink final : public LogSink {
 public:
  void write(const QString& subsystem, const QString& category, const LogMessage& message) override {
    std::shared_ptr<LogSink> current;
    {
      std::lock_guard lock(mutex_);
      current = sink_;
    }
    current->write(subsystem, category, message);
  }

  void replace(std::shared_ptr<LogSink> sink) {
    if (!sink) sink = systemLogSink();
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<LogSink> sink_ = systemLogSink();
};

const std::shared_ptr<ExporterSink>& exporterSink() {
  static const auto sink = std::make_shared<ExporterSink>();
  return sink;
}

}  // namespace

QString LogMessage::rendered() const {
  QString line;
  line.reserve(format.size());
  std::size_t next = 0;
  const QStringView rest(format);
  qsizetype at = 0;
  while (at < rest.size()) {
    const qsizetype percent = rest.indexOf(u'%', at);
    if (percent < 0) {
      line += rest.mid(at);
      break;
    }
    line += rest.mid(at, percent - at);
    const QStringView tail = rest.mid(percent);
    const Placeholder* match = nullptr;
    for (const Placeholder& placeholder : placeholders) {
      if (tail.startsWith(placeholder.text)) {
        match = &placeholder;
        break;
      }
    }
    if (match == nullptr) {
      // "%%" is the log's literal percent sign; any other '%' stands for itself.
      line += u'%';
      at = percent + (tail.startsWith(u"%%") ? 2 : 1);
      continue;
    }
    if (next < arguments.size()) {
      // Either mark hides the value: a private slot redacts even an argument made public, and the reverse.
      const LogArgument& argument = arguments[next];
      line += match->isPublic ? shown(argument) : QStringLiteral("<private>");
    }
    ++next;
    at = percent + match->text.size();
  }
  return line;
}

Logger::Logger(QString subsystem, QString category, std::shared_ptr<LogSink> sink)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), sink_(std::move(sink)) {}

void Logger::log(LogLevel level, const QString& format, std::vector<LogArgument> arguments) const {
  if (!sink_) return;
  sink_->write(subsystem_, category_, LogMessage{level, format, std::move(arguments)});
}

const Logger& exporterLog() {
  static const Logger logger(QString::fromLatin1(applicationIdentifier), QStringLiteral("export"),
                             exporterSink());
  return logger;
}

void setExporterLogSink(std::shared_ptr<LogSink> sink) {
  exporterSink()->replace(std::move(sink));
}

}  // namespace tavolin::exporter
