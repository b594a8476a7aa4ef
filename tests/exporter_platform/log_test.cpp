// Rendering of log lines, the logger and the process-wide exporter log.

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exporter/platform/log.h"
#include "tests/exporter_platform/memory_log_sink.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

using Args = std::vector<LogArgument>;
using test_support::LoggedLine;
using test_support::MemoryLogSink;

// Checks the path of a log line: a message pairs a format with typed arguments, a logger adds its
// subsystem and category, and a sink receives the whole unrendered. Rendering happens only when a
// reader asks for it, and that is where private values are hidden. The exporter's logger is shared
// by the whole process, so the tests that replace its sink set it to null before they end. The
// last test replaces the sink while other threads log.
struct RenderCase {
  const char* name;
  QString format;
  Args arguments;
  QString expected;
};

TEST(LogMessage, RendersArgumentsInOnePass) {
  // The lowest 64-bit value has no positive counterpart, so formatting that negates first would
  // overflow.
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  // An argument shows only if both its slot and the argument itself are public. Placeholders take
  // arguments in order, and a missing one renders empty even in a private slot, not as a redaction
  // mark. Text already inserted is not scanned again. In "%%{public}s %{public}s" the first two
  // characters become one percent sign, the following "{public}s" stays literal, and x goes to the
  // second placeholder.
  const RenderCase cases[] = {
      {"public numbers in order",
       "read %{public}ld Arc Spaces, %{public}ld pinned tabs, %{public}ld folders",
       {LogArgument::publicNumber(3), LogArgument::publicNumber(42), LogArgument::publicNumber(5)},
       "read 3 Arc Spaces, 42 pinned tabs, 5 folders"},
      {"extreme numbers in decimal",
       "%{public}ld %{public}ld",
       {LogArgument::publicNumber(lowest), LogArgument::publicNumber(-7)},
       "-9223372036854775808 -7"},
      {"public text",
       "read gave no export: %{public}s",
       {LogArgument::publicText("noData")},
       "read gave no export: noData"},
      {"non-ASCII public text",
       "Arc’s sidebar isn’t readable: %{public}s",
       {LogArgument::publicText(QString::fromUtf8("caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80"))},
       QString::fromUtf8("Arc’s sidebar isn’t readable: caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80")},
      {"private text redacted",
       "save failed: %{private}s",
       {LogArgument::privateText("No such file or directory")},
       "save failed: <private>"},
      {"private slot hides a public argument",
       "%{private}s|%{private}ld",
       {LogArgument::publicText("visible?"), LogArgument::publicNumber(12)},
       "<private>|<private>"},
      {"public slot hides a private argument",
       "failed: %{public}s",
       {LogArgument::privateText("/home/ann")},
       "failed: <private>"},
      {"adjacent placeholders",
       "%{public}s%{private}s%{public}ld",
       {LogArgument::publicText("a"), LogArgument::privateText("b"), LogArgument::publicNumber(3)},
       "a<private>3"},
      {"an argument's text is not substituted again",
       "a %{public}s b %{public}s",
       {LogArgument::publicText("%{public}s %{private}s %{public}ld"), LogArgument::publicText("x")},
       "a %{public}s %{private}s %{public}ld b x"},
      {"a number in a text slot and text in a number slot",
       "%{public}s and %{public}ld",
       {LogArgument::publicNumber(12), LogArgument::publicText("twelve")},
       "12 and twelve"},
      {"missing arguments render empty", "saved %{public}ld bytes to %{private}s", {}, "saved  bytes to "},
      {"one of two arguments missing",
       "%{public}s, %{public}s",
       {LogArgument::publicText("first")},
       "first, "},
      {"extra arguments ignored",
       "read finished",
       {LogArgument::publicNumber(1), LogArgument::privateText("x")},
       "read finished"},
      {"other conversions stay literal",
       "%d %s %{public}d %{secret}s %{public}",
       {LogArgument::publicText("unused")},
       "%d %s %{public}d %{secret}s %{public}"},
      {"doubled percent is one literal percent",
       "50%% of %{public}s",
       {LogArgument::publicText("x")},
       "50% of x"},
      {"doubled percent before a placeholder's text",
       "%%{public}s %{public}s",
       {LogArgument::publicText("x")},
       "%{public}s x"},
      {"lone percent at the end", "done %", {}, "done %"},
      {"empty format", "", {LogArgument::publicText("x")}, ""},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The level adds nothing to the rendered text here; a prefix such as "default: " is for
    // whoever displays the line.
    const LogMessage message{LogLevel::defaultLevel, c.format, c.arguments};
    EXPECT_EQ(message.rendered(), c.expected);
  }
}

// Two messages with different levels and argument types go through one logger, so a mix-up of
// order, level or arguments would show.
TEST(Logger, HandsEachMessageToItsSinkWithItsNames) {
  const auto sink = std::make_shared<MemoryLogSink>();
  const Logger logger("app.example", "reading", sink);
  logger.log(LogLevel::error, "save failed: %{private}s", {LogArgument::privateText("Permission denied")});
  logger.log(LogLevel::defaultLevel, "saved %{public}ld bytes", {LogArgument::publicNumber(120)});

  // lines() returns a copy taken under the sink's lock, so the references below stay valid
  // whatever the sink does later.
  const std::vector<LoggedLine> lines = sink->lines();
  // An assertion that stops the test, because the indexing below would be out of range with fewer
  // lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].subsystem, "app.example");
  EXPECT_EQ(lines[0].category, "reading");
  EXPECT_EQ(lines[0].message.level, LogLevel::error);
  EXPECT_EQ(lines[0].message.format, "save failed: %{private}s");
  ASSERT_EQ(lines[0].message.arguments.size(), 1u);
  // The sink gets the private value itself; only rendering redacts it.
  EXPECT_EQ(std::get<QString>(lines[0].message.arguments[0].value), "Permission denied");
  // The private mark has to travel with the value, since the sink's reader relies on it to redact.
  EXPECT_FALSE(lines[0].message.arguments[0].isPublic);
  EXPECT_EQ(lines[1].message.level, LogLevel::defaultLevel);
  EXPECT_EQ(sink->rendered(), (std::vector<QString>{"save failed: <private>", "saved 120 bytes"}));
}

TEST(ExporterLog, IsOneLoggerNamedForTheApplication) {
  const Logger& log = exporterLog();
  // Comparing addresses proves that both calls give the same object, not two loggers with equal
  // names.
  EXPECT_EQ(&log, &exporterLog());
  EXPECT_EQ(log.subsystem(), "app.tavolin.Exporter");
  EXPECT_EQ(log.category(), "export");
}

// The logger is looked up anew for each line, but it is one object, so a change of sink must take
// effect on a logger that already exists.
TEST(ExporterLog, WritesToTheSinkLastSet) {
  const auto first = std::make_shared<MemoryLogSink>();
  const auto second = std::make_shared<MemoryLogSink>();
  setExporterLogSink(first);
  exporterLog().log(LogLevel::defaultLevel, "one");
  setExporterLogSink(second);
  exporterLog().log(LogLevel::error, "two");

  // Checked after both lines are logged: a count of one shows that "two" did not reach the
  // replaced sink as well.
  ASSERT_EQ(first->lines().size(), 1u);
  EXPECT_EQ(first->lines()[0].message.format, "one");
  EXPECT_EQ(first->lines()[0].subsystem, "app.tavolin.Exporter");
  EXPECT_EQ(first->lines()[0].category, "export");
  ASSERT_EQ(second->lines().size(), 1u);
  EXPECT_EQ(second->lines()[0].message.format, "two");
  // Without this the process-wide logger would go on holding this test's sink and later tests
  // would log into it.
  setExporterLogSink(nullptr);
}

// Lines are logged on the pool thread while the main thread may replace the sink (tests do): every line
// reaches exactly one sink, whole. Run under ThreadSanitizer too.
TEST(ExporterLogConcurrency, LinesFromManyThreadsWhileTheSinkChanges) {
  constexpr int threadCount = 8;
  constexpr int linesPerThread = 400;
  const auto a = std::make_shared<MemoryLogSink>();
  const auto b = std::make_shared<MemoryLogSink>();
  setExporterLogSink(a);
  {
    // The jthread destructors join at the end of this block, so all lines are written before the
    // sinks are read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < threadCount; ++t) {
      // The thread number is captured by value, because the loop changes t while the threads run.
      threads.emplace_back([t] {
        for (int i = 0; i < linesPerThread; ++i) {
          exporterLog().log(LogLevel::defaultLevel, "thread %{public}ld line %{public}ld",
                            {LogArgument::publicNumber(t), LogArgument::publicNumber(i)});
        }
      });
    }
    // Logging begins with sink a; even swaps choose b and odd ones a. Swap 199 is the last, so
    // lines logged after the loop go to a, and a and b together hold everything.
    for (int swap = 0; swap < 200; ++swap) setExporterLogSink(swap % 2 == 0 ? b : a);
  }
  // This has to follow the join: a line logged after it would reach neither a nor b, and the total
  // would fall short.
  setExporterLogSink(nullptr);

  // One flag for each thread and line number, used only by the main thread once the others have
  // ended.
  std::vector<std::vector<bool>> seen(threadCount, std::vector<bool>(linesPerThread, false));
  std::size_t total = 0;
  for (const auto& sink : {a, b}) {
    for (const LoggedLine& line : sink->lines()) {
      ++total;
      // at() and std::get throw if an argument is missing or has the wrong type, so a torn message
      // fails the test instead of being read as something else.
      const auto t = std::get<std::int64_t>(line.message.arguments.at(0).value);
      const auto i = std::get<std::int64_t>(line.message.arguments.at(1).value);
      EXPECT_EQ(line.message.rendered(), QStringLiteral("thread %1 line %2").arg(t).arg(i));
      EXPECT_FALSE(seen.at(static_cast<std::size_t>(t)).at(static_cast<std::size_t>(i))) << "logged twice";
      seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] = true;
    }
  }
  // 8 threads times 400 lines is 3200, the number of flags. With no flag set twice, this total
  // means that no line was lost.
  EXPECT_EQ(total, std::size_t{threadCount} * linesPerThread);
}

}  // namespace
}  // namespace tavolin::exporter
