// The exporter model against a source whose reads complete when the test says so, each one a future the
// test fulfils.

#include "exporter/model/exporter_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "tests/exporter_model/fake_source.h"
#include "tests/exporter_platform/captured_log.h"

namespace tavolin::exporter {
namespace {

using test_support::CapturedLog;
using test_support::FakeSource;
using test_support::PendingRead;

// Drives one ExporterModel per scenario and checks what an observer would see of it. Starting a
// read makes the fake source queue a PendingRead; handing that entry an outcome fulfils its
// promise and delivers the posted events, after which the model's state and summary are compared
// as one "state / summary" string. Signal spies count the changes, and captured log lines show
// what was written down. Saves go through the real file writer into temporary folders, so those
// tests read the bytes back from disk.
ArcExport anExport(std::int64_t spaces, std::int64_t tabs, std::int64_t folders, QByteArray file = "{}") {
  return ArcExport{spaces, tabs, folders, std::move(file)};
}

// What the view sees: the state's case (with payload) and the summary.
QString describe(const ExporterState& state) {
  // Each branch is the only return for its type, so a state case added to the variant needs a
  // branch here too.
  return std::visit(
      [](const auto& s) -> QString {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, state::Saved>) return "saved(" + s.url.toLocalFile() + ")";
        if constexpr (std::is_same_v<S, state::NoArcData>)
          return s.arcInstalled ? "noArcData(true)" : "noArcData(false)";
        if constexpr (std::is_same_v<S, state::SaveFailed>) return "saveFailed(" + s.reason + ")";
        if constexpr (std::is_same_v<S, state::Reading>) return "reading";
        if constexpr (std::is_same_v<S, state::Found>) return "found";
        if constexpr (std::is_same_v<S, state::UnknownForm>) {
          using Why = state::UnknownForm::Why;
          return s.why == Why::tooLarge  ? "unknownForm(tooLarge)"
                 : s.why == Why::damaged ? "unknownForm(damaged)"
                                         : "unknownForm";
        }
      },
      state);
}

// A model over a fake source, a real file writer and a fixed date, with spies on its two signals.
struct Harness {
  // The clock is fixed and its value is ignored: the calendar function returns the `date` member,
  // so a test changes "today" by assigning to it. That lambda holds `this`, and the source holds
  // pointers to members, so a Harness has to stay where it was built.
  explicit Harness(BookmarksConversion bookmarks = bookmarksThroughCore())
      : model(
            std::make_unique<FakeSource>(&arcInstalled, &installedQuestions, &pending),
            std::make_unique<SaveFileWriter>(), [] { return std::chrono::system_clock::time_point{}; },
            [this](std::chrono::system_clock::time_point) { return date; }, std::move(bookmarks)),
        stateSpy(&model, &ExporterModel::stateChanged),
        exportSpy(&model, &ExporterModel::exportChanged) {}

  // Completes the oldest (or the given) pending read.
  void complete(ArcReadOutcome outcome, std::size_t which = 0) {
    // A failed assertion returns from this helper only; the calling test runs on, already marked
    // as failed.
    ASSERT_LT(which, pending.size());
    // The entry leaves the queue before it completes, because completing delivers posted events,
    // and whatever these run finds the queue already up to date. With two reads pending and
    // `which` 1, the older read stays behind at index 0.
    PendingRead read = std::move(pending[which]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(which));
    read.complete(std::move(outcome));
  }

  // The two halves are independent: a summary can stand beside "reading" or "saveFailed" while an
  // export is still held.
  QString seen() const { return describe(model.state()) + " / " + model.summary().value_or("(no summary)"); }

  // Members are built in this order and destroyed in reverse. The log capture and the values the
  // source points to come before `model`, so they exist before it and outlive it.
  CapturedLog log;
  bool arcInstalled = false;
  int installedQuestions = 0;
  std::deque<PendingRead> pending;
  CalendarDate date{2025, 1, 9};
  ExporterModel model;
  // The spies connect to a finished model, so they must follow it, and they count only signals
  // sent after its construction.
  QSignalSpy stateSpy;
  QSignalSpy exportSpy;
};

TEST(ExporterModel, ANewModelIsReadingWithNothingHeld) {
  Harness h;
  EXPECT_EQ(h.seen(), "reading / (no summary)");
  EXPECT_FALSE(h.model.arcExport().has_value());
  EXPECT_TRUE(h.pending.empty()) << "a new model starts no read by itself";
}

// Each row is a script for one new model. Its steps share that model, so a later step starts from
// the state and export the earlier ones left.
TEST(ExporterModel, Transitions) {
  struct Step {
    const char* what;
    std::function<void(Harness&)> act;
    const char* seen;  // state / summary afterwards
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    // How often the source was asked whether Arc is installed, summed over the whole row: once for
    // an outcome of noData, and not at all in the other rows.
    int installedQuestions;
  };
  const auto read = [](Harness& t) { t.model.readUsualFolder(); };
  const auto found = [](std::int64_t s, std::int64_t p, std::int64_t f) {
    // Captures by value, since the returned step runs long after this call's parameters are gone.
    return [=](Harness& t) { t.complete(anExport(s, p, f)); };
  };
  const auto fails = [](ArcReadError e, bool installed) {
    return [=](Harness& t) {
      // Set before completing, because the model asks about Arc while it handles the outcome, not
      // when the read starts.
      t.arcInstalled = installed;
      t.complete(e);
    };
  };
  const std::vector<Row> rows = {
      {"one of each, singular",
       {{"read", read, "reading / (no summary)"},
        {"1,1,1", found(1, 1, 1), "found / Found 1 Arc Space, 1 pinned tab and 1 folder."}},
       0},
      {"zero takes the plural",
       {{"read", read, "reading / (no summary)"},
        {"0,0,0", found(0, 0, 0), "found / Found 0 Arc Spaces, 0 pinned tabs and 0 folders."}},
       0},
      {"many",
       {{"read", read, "reading / (no summary)"},
        {"3,42,5", found(3, 42, 5), "found / Found 3 Arc Spaces, 42 pinned tabs and 5 folders."}},
       0},
      {"no data, Arc installed",
       {{"read", read, "reading / (no summary)"},
        {"noData", fails(ArcReadError::noData, true), "noArcData(true) / (no summary)"}},
       1},
      {"no data, Arc missing",
       {{"read", read, "reading / (no summary)"},
        {"noData", fails(ArcReadError::noData, false), "noArcData(false) / (no summary)"}},
       1},
      {"unknown form asks nothing of the workspace",
       {{"read", read, "reading / (no summary)"},
        {"unknownForm", fails(ArcReadError::unknownForm, true), "unknownForm / (no summary)"}},
       0},
      {"a sidebar too large and a damaged one are told apart",
       {{"read", read, "reading / (no summary)"},
        {"tooLarge", fails(ArcReadError::tooLarge, true), "unknownForm(tooLarge) / (no summary)"},
        {"read again", read, "reading / (no summary)"},
        {"damaged", fails(ArcReadError::damaged, true), "unknownForm(damaged) / (no summary)"}},
       0},
      {"a failing second read clears the export, keeping it while it runs",
       {{"read", read, "reading / (no summary)"},
        {"2,3,4", found(2, 3, 4), "found / Found 2 Arc Spaces, 3 pinned tabs and 4 folders."},
        {"read again", read, "reading / Found 2 Arc Spaces, 3 pinned tabs and 4 folders."},
        {"noData after Arc was installed meanwhile", fails(ArcReadError::noData, true),
         "noArcData(true) / (no summary)"}},
       1},
      {"a second read replaces the export",
       {{"read", read, "reading / (no summary)"},
        {"1,2,3", found(1, 2, 3), "found / Found 1 Arc Space, 2 pinned tabs and 3 folders."},
        {"read again", read, "reading / Found 1 Arc Space, 2 pinned tabs and 3 folders."},
        {"4,5,6", found(4, 5, 6), "found / Found 4 Arc Spaces, 5 pinned tabs and 6 folders."}},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new harness per row sets the question count and the held export back to their start.
    Harness t;
    for (const Step& step : row.steps) {
      SCOPED_TRACE(step.what);
      step.act(t);
      EXPECT_EQ(t.seen(), step.seen);
    }
    EXPECT_EQ(t.installedQuestions, row.installedQuestions);
  }
}

// The state signal and the export signal are counted apart, as a repeated read changes the state
// twice but may leave the export equal.
TEST(ExporterModel, ObserversAreToldOncePerRealChange) {
  Harness h;
  h.model.readUsualFolder();  // reading → reading: no change
  EXPECT_EQ(h.stateSpy.count(), 0);
  h.complete(anExport(1, 1, 1));
  EXPECT_EQ(h.stateSpy.count(), 1);
  EXPECT_EQ(h.exportSpy.count(), 1);

  h.model.readUsualFolder();
  h.complete(anExport(1, 1, 1));     // an equal export: its observers hear nothing
  EXPECT_EQ(h.stateSpy.count(), 3);  // found → reading → found
  EXPECT_EQ(h.exportSpy.count(), 1);

  h.model.readUsualFolder();
  // Equality of exports takes in the file's bytes: the counts stay 1, 1, 1, yet "{ }" differs from
  // "{}", so the count goes from 1 to 2.
  h.complete(anExport(1, 1, 1, "{ }"));  // same counts, other bytes: a change
  EXPECT_EQ(h.exportSpy.count(), 2);

  h.model.readUsualFolder();
  h.complete(ArcReadError::unknownForm);
  // Clearing a held export is a change as well, which takes the count from 2 to 3.
  EXPECT_EQ(h.exportSpy.count(), 3);
  h.model.readUsualFolder();
  h.complete(ArcReadError::unknownForm);  // no export to clear
  EXPECT_EQ(h.exportSpy.count(), 3);
}

// Starting a second read does not cancel the first. Whichever outcome arrives last is applied,
// even when its read began earlier, and here it also clears the export the other read delivered.
TEST(ExporterModel, OverlappingReadsTheOneCompletingLastDecides) {
  Harness h;
  h.model.readUsualFolder();
  h.model.read(QUrl::fromLocalFile("/chosen/"));
  ASSERT_EQ(h.pending.size(), 2u);
  EXPECT_EQ(h.pending[1].folder, QUrl::fromLocalFile("/chosen/"));
  h.complete(anExport(1, 0, 0), 1);  // the second read finishes first
  EXPECT_EQ(h.seen(), "found / Found 1 Arc Space, 0 pinned tabs and 0 folders.");
  // With the second read already taken out of the queue, the default index 0 is the first one.
  h.complete(ArcReadError::noData);  // then the first
  EXPECT_EQ(h.seen(), "noArcData(false) / (no summary)");
}

TEST(ExporterModel, LogLinesOfReads) {
  Harness h;
  h.model.readUsualFolder();
  h.complete(anExport(3, 42, 5));
  h.model.readUsualFolder();
  h.complete(ArcReadError::noData);
  h.model.readUsualFolder();
  h.complete(ArcReadError::unknownForm);
  // The whole list is compared, so this also shows that starting a read logs nothing.
  EXPECT_EQ(h.log.lines(), (QStringList{"default: read 3 Arc Spaces, 42 pinned tabs, 5 folders",
                                        "default: read gave no export: noData",
                                        "default: read gave no export: unknownForm"}));
}

TEST(ExporterModel, SavingWithoutAnExportDoesNothing) {
  Harness h;
  QTemporaryDir dir;
  h.model.save(QUrl::fromLocalFile(dir.filePath("out.json")));
  EXPECT_EQ(h.seen(), "reading / (no summary)");
  // No signal at all: the call does not pass through a failed state on its way back to "reading".
  EXPECT_EQ(h.stateSpy.count(), 0);
  EXPECT_FALSE(QFile::exists(dir.filePath("out.json")));
  EXPECT_TRUE(h.log.lines().isEmpty());
}

TEST(ExporterModel, AFailedSaveKeepsTheExportForTheNextTry) {
  Harness h;
  QTemporaryDir dir;
  // The length is given because the data holds a zero byte. Built from the pointer alone, the
  // array would stop there with 33 bytes, and the test could not show that the zero and the "x"
  // after it reach the file.
  const QByteArray bytes("{\n  \"format\": \"tavolin-sidebar\"\n}\0x", 35);
  h.model.readUsualFolder();
  h.complete(anExport(1, 1, 1, bytes));

  // The parent folder "missing" is never created, so the file can't be opened for writing.
  const QUrl missing = QUrl::fromLocalFile(dir.filePath("missing/out.json"));
  h.model.save(missing);
  EXPECT_EQ(h.seen(),
            "saveFailed(No such file or directory) / Found 1 Arc Space, 1 pinned tab and 1 folder.");

  const QUrl target = QUrl::fromLocalFile(dir.filePath("Arc export.json"));
  // No read comes between the two saves, so these bytes can only come from the export kept through
  // the failure.
  h.model.save(target);
  EXPECT_EQ(h.model.state(), ExporterState(state::Saved{target}));
  QFile written(target.toLocalFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), bytes);
  // Skips the line the read wrote. The reason for the failure is in the state for the user to see,
  // but the log holds only a placeholder for it.
  EXPECT_EQ(h.log.lines().mid(1), (QStringList{"error: save failed: <private>", "default: saved 35 bytes"}));
}

// A user can pick Arc's own sidebar file in the save panel: the save fails, and the sidebar is left as it
// was.
TEST(ExporterModel, ASaveOverTheSidebarTheExportCameFromFails) {
  Harness h;
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Arc"));
  const QString sidebar = dir.filePath("Arc/StorableSidebar.json");
  QFile file(sidebar);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("arc's own bytes");
  file.close();

  // The folder given here is how the model learns which sidebar the export came from; the fake
  // source itself never opens the file.
  h.model.read(QUrl::fromLocalFile(dir.filePath("Arc")));
  h.complete(anExport(1, 1, 0, "export"));
  // The detour through ".." names the same file with a different string, so comparing the paths as
  // written would miss it.
  h.model.save(QUrl::fromLocalFile(dir.filePath("Arc/../Arc/StorableSidebar.json")));
  EXPECT_EQ(
      h.seen(),
      "saveFailed(that is Arc’s sidebar file, which is never written over) / Found 1 Arc Space, 1 pinned "
      "tab and 0 folders.");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "arc's own bytes");

  // Only the sidebar file itself is refused; another name in the same folder is accepted.
  const QUrl beside = QUrl::fromLocalFile(dir.filePath("Arc/export.json"));
  h.model.save(beside);
  EXPECT_EQ(h.model.state(), ExporterState(state::Saved{beside}));
}

// The bookmarks file is made from the held export when it is saved; the export itself stays as it was, and a
// conversion that fails is a failed save that writes nothing.
TEST(ExporterModel, SavesTheBookmarksFileMadeFromTheHeldExport) {
  // Records the input of each conversion, to show both what was converted and how often. It is
  // declared before the harness because the conversion held by the model refers to it.
  QList<QByteArray> converted;
  // The type held by the result tells success from failure: a QByteArray is the file to write, a
  // QString is the reason shown to the user.
  Harness h([&](const QByteArray& file) -> std::variant<QByteArray, QString> {
    converted << file;
    if (file == "broken") return QStringLiteral("not JSON (line 1, column 1)");
    return "<bookmarks of " + file + ">";
  });
  QTemporaryDir dir;
  h.model.readUsualFolder();
  h.complete(anExport(1, 2, 3, "export bytes"));
  const QUrl target = QUrl::fromLocalFile(dir.filePath("Arc export.html"));
  h.model.save(target, SaveFormat::bookmarks);
  EXPECT_EQ(h.model.state(), ExporterState(state::Saved{target}));
  QFile written(target.toLocalFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "<bookmarks of export bytes>");
  EXPECT_EQ(h.model.arcExport()->file, "export bytes");
  EXPECT_EQ(converted, QList<QByteArray>{"export bytes"});

  const QUrl json = QUrl::fromLocalFile(dir.filePath("Arc export.json"));
  h.model.save(json);
  QFile plain(json.toLocalFile());
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  EXPECT_EQ(plain.readAll(), "export bytes");
  // Still the one conversion from the bookmarks save above.
  EXPECT_EQ(converted.size(), 1) << "the export file needs no conversion";

  h.model.readUsualFolder();
  h.complete(anExport(1, 2, 3, "broken"));
  const QUrl other = QUrl::fromLocalFile(dir.filePath("other.html"));
  h.model.save(other, SaveFormat::bookmarks);
  EXPECT_EQ(h.seen(),
            "saveFailed(not JSON (line 1, column 1)) / Found 1 Arc Space, 2 pinned tabs and 3 folders.");
  // The conversion runs before the target is touched, so a failure leaves not even an empty file.
  EXPECT_FALSE(QFile::exists(other.toLocalFile()));
  EXPECT_TRUE(h.log.lines().contains("error: bookmarks conversion failed: <private>"))
      << h.log.lines().join('\n').toStdString();
}

// The real conversion, through the core: a file that is no export is refused with the core's text.
TEST(ExporterModel, TheCoresConversionRefusesWhatIsNoExport) {
  // "{}" is valid JSON, so the refusal comes from the check of the format and not from the parser.
  const auto converted = bookmarksThroughCore()("{}");
  ASSERT_TRUE(std::holds_alternative<QString>(converted));
  EXPECT_EQ(std::get<QString>(converted), "not a tavolin-sidebar file: it has no format (line 1, column 2)");
}

TEST(ExporterModel, SuggestedFileName) {
  Harness h;
  struct Row {
    CalendarDate date;
    const char* name;
  };
  // The year is padded to four digits but never cut, so 999 becomes 0999 and 12345 stays whole;
  // month and day are padded to two. A date of zeros is formatted like the others, not rejected.
  const Row rows[] = {
      {{2025, 1, 9}, "Arc export 2025-01-09.json"}, {{2026, 12, 31}, "Arc export 2026-12-31.json"},
      {{999, 3, 4}, "Arc export 0999-03-04.json"},  {{12345, 10, 10}, "Arc export 12345-10-10.json"},
      {{0, 0, 0}, "Arc export 0000-00-00.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Changed after the model was built: the name follows the date at the time of the call.
    h.date = row.date;
    EXPECT_EQ(h.model.suggestedFileName(), QString::fromUtf8(row.name));
  }
}

TEST(ExporterModel, AnOutcomeIsAppliedByTheModelsEventLoop) {
  Harness h;
  h.model.readUsualFolder();
  ASSERT_EQ(h.pending.size(), 1u);
  // Fulfils the promise by hand, because PendingRead::complete would also deliver the posted
  // events and hide the moment in between.
  h.pending.front().promise.addResult(anExport(1, 1, 1));
  h.pending.front().promise.finish();
  EXPECT_EQ(h.seen(), "reading / (no summary)") << "applied only when the model's thread runs its events";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(h.seen(), "found / Found 1 Arc Space, 1 pinned tab and 1 folder.");
}

TEST(ExporterModel, AReadEndingWithoutAnOutcomeChangesNothing) {
  Harness h;
  h.model.readUsualFolder();
  h.complete(anExport(2, 0, 1));
  h.model.readUsualFolder();
  h.model.readUsualFolder();
  ASSERT_EQ(h.pending.size(), 2u);
  // Taken after both reads have started, so the step from found to reading is already counted and
  // any further change would show.
  const auto stateChanges = h.stateSpy.count();
  h.pending.front().promise.finish();  // work that ended with no result
  h.pending.pop_back();                // a promise dropped unfinished: its future is cancelled
  QCoreApplication::sendPostedEvents();
  // With neither read giving an outcome, the model stays in "reading" and keeps the export from
  // before.
  EXPECT_EQ(h.seen(), "reading / Found 2 Arc Spaces, 0 pinned tabs and 1 folder.");
  EXPECT_EQ(h.stateSpy.count(), stateChanges);
  EXPECT_EQ(h.exportSpy.count(), 1);
}

TEST(ExporterModel, AReadCompletingAfterTheModelIsGoneIsDropped) {
  bool installed = true;
  int questions = 0;
  // Lives outside the inner scope, so the promise outlasts the model and its source.
  std::deque<PendingRead> pending;
  {
    ExporterModel model(std::make_unique<FakeSource>(&installed, &questions, &pending),
                        std::make_unique<SaveFileWriter>());
    model.readUsualFolder();
  }
  ASSERT_EQ(pending.size(), 1u);
  // noData is the outcome that makes a living model ask about Arc, so a question count of zero
  // shows that the outcome was not handled.
  pending.front().complete(ArcReadError::noData);
  EXPECT_EQ(questions, 0);
}

}  // namespace
}  // namespace tavolin::exporter
