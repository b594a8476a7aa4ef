#pragma once
// The application's log: one process-wide logger with a subsystem (the application's identifier) and a
// category, two levels, and messages made of a fixed format string and arguments marked public or private.
// Private arguments never reach the system log: they are redacted as "<private>" when the line is rendered.
//
// Format strings use the system log's conventions: %{public}ld and %{public}s take a public number or text,
// %{private}ld and %{private}s a private one. All arguments are substituted in one pass, so an argument that
// itself holds "%{public}s" is not substituted again. "%%" is a literal percent sign; a missing argument
// renders as nothing and extra arguments are ignored.

#include <QString>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace tavolin::exporter {

enum class LogLevel { defaultLevel, error };

struct LogArgument {
  std::variant<std::int64_t, QString> value;
  bool isPublic;

  static LogArgument publicNumber(std::int64_t n) { return {n, true}; }
  static LogArgument publicText(QString text) { return {std::move(text), true}; }
  static LogArgument privateText(QString text) { return {std::move(text), false}; }
};

struct LogMessage {
  LogLevel level;
  QString format;
  std::vector<LogArgument> arguments;

  // The line as the system log shows it, private arguments redacted.
  QString rendered() const;
};

// Where rendered lines go: the journal, standard error, or a test's memory.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const QString& subsystem, const QString& category, const LogMessage& message) = 0;
};

class Logger {
 public:
  Logger(QString subsystem, QString category, std::shared_ptr<LogSink> sink);

  void log(LogLevel level, const QString& format, std::vector<LogArgument> arguments = {}) const;

  const QString& subsystem() const { return subsystem_; }
  const QString& category() const { return category_; }

 private:
  QString subsystem_;
  QString category_;
  std::shared_ptr<LogSink> sink_;
};

// The application's identifier: the logger's subsystem.
inline constexpr const char* applicationIdentifier = "app.tavolin.Exporter";

// The process-wide logger "exporter" (subsystem = applicationIdentifier, category "export"), writing to the
// system journal on the Linux desktop (standard error where no journal runs), and to standard error
// elsewhere. Tests replace its sink (null puts the system log back); lines may be logged from any thread
// meanwhile.
const Logger& exporterLog();
void setExporterLogSink(std::shared_ptr<LogSink> sink);

}  // namespace tavolin::exporter
