// The exporter view on the offscreen platform, driven through a real model: what each state shows and in
// which order, the one control of each state and the action it calls, the layout's spacing, width and height,
// long file names, the light and dark appearance, and which texts are looked up for translation.
#include "tests/exporter_view/view_rig.h"

#include "design_system/tokens.h"
#include "design_system/typography.h"
#include "exporter/platform/platform_words.h"
#include "exporter/widgets/button_styles.h"
#include "exporter/widgets/saved_status.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <algorithm>

using tavolin::design::Shape;
using tavolin::design::Tokens;
using tavolin::exporter::ExporterView;
using tavolin::exporter::LinkButton;
using tavolin::exporter::SavedStatus;
using tavolin::exporter::TavolinButton;
using tavolin::exporter::test_support::Target;
using tavolin::exporter::test_support::ViewRig;
namespace rig = tavolin::exporter::test_support;
namespace state = tavolin::exporter::state;

// QTest's data columns carry their values through Qt's meta-type system, so a type used in
// addColumn and QFETCH is declared to it. The macro specializes a template of Qt's own, so it
// stands at global scope, before the tables that use the types.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Shape)

namespace {

// The expected texts are spelled out here instead of being read from the view, so a change of
// wording there fails until it is made here too. Only the words that differ by platform come from
// words().
const QString mark = QStringLiteral("Tavolin");
const QString title = QStringLiteral("Export from Arc");
// Built before main runs, and so before QTEST_MAIN creates the application: words() has to work
// without an application object.
const QString description = QStringLiteral(
                                "Saves your Arc Spaces, with their pinned tabs and folders, to a file. "
                                "Tavolin imports them as Groves "
                                "on its first run. Nothing leaves %1.")
                                .arg(tavolin::exporter::words().thisComputer);
const QString arcMissing = QStringLiteral("Arc isn’t on %1.").arg(tavolin::exporter::words().thisComputer);
const QString reveal = tavolin::exporter::words().showInFileManager;
const QString footnote =
    QStringLiteral("Not saved: tabs that aren’t pinned, history, passwords and cookies.");
const QString summary = QStringLiteral("Found 3 Arc Spaces, 42 pinned tabs and 5 folders.");
const QString saveTitle = QStringLiteral("Save to a file…");
const QString chooseTitle = QStringLiteral("Choose Arc’s folder…");
const QString unknownMessage = QStringLiteral(
    "This version can’t read Arc’s data. Arc may have changed how it keeps its sidebar; look for a newer "
    "Tavolin "
    "Exporter.");
const QString savedWord = QStringLiteral("Saved");
const QString savedName = QStringLiteral("Arc export 2025-01-09.json");
const QString waitlist = QStringLiteral("Join Tavolin’s waitlist");

// The first x beyond the text column, which is 392 wide. QRect::right() is the last pixel inside,
// left + width - 1, so the checks use `<`. With a padding of 24 this is 416, and a text that fills
// the column has a right() of 415.
constexpr int textRight = ExporterView::padding + 392;

// The controls the view shows, from top to bottom (the sections of other states keep theirs, hidden).
QList<QAbstractButton*> controls(ExporterView& view) {
  QList<QAbstractButton*> found;
  for (QAbstractButton* control : view.findChildren<QAbstractButton*>()) {
    // isVisibleTo asks whether the control would show if the view did, so this also works on a
    // view that was never shown, as in givesEveryControlTheViewsShape.
    if (control->isVisibleTo(&view)) found.append(control);
  }
  // A button's own y() is relative to its parent, so positions are mapped to the view before they
  // are compared. Controls at the same height would come in no defined order.
  std::sort(found.begin(), found.end(), [&](QAbstractButton* a, QAbstractButton* b) {
    return a->mapTo(&view, QPoint(0, 0)).y() < b->mapTo(&view, QPoint(0, 0)).y();
  });
  return found;
}

// Names a control by its class as well as its title. A button that is neither a TavolinButton nor
// a LinkButton comes out as "unstyled", which no table expects, so a plain Qt button in the view
// fails the test.
QString describe(QAbstractButton* control) {
  if (auto* button = qobject_cast<TavolinButton*>(control)) {
    return (button->kind() == TavolinButton::Kind::primary ? QStringLiteral("primary ")
                                                           : QStringLiteral("secondary ")) +
           button->text();
  }
  if (qobject_cast<LinkButton*>(control)) return QStringLiteral("link ") + control->text();
  return QStringLiteral("unstyled ") + control->text();
}

// Placeholders for what only the running rig knows: the save failure's reason and the saved file's URL.
QStringList filledIn(QStringList texts, ViewRig& viewRig) {
  // Call this after the rig has reached its state. In any state but SaveFailed the pointer is null
  // and "{reason}" stays as it is, so a row that wrongly expects a reason fails with the
  // placeholder in its message.
  if (const auto* failed = std::get_if<state::SaveFailed>(&viewRig.model().state()))
    texts.replaceInStrings(QStringLiteral("{reason}"), failed->reason);
  texts.replaceInStrings(QStringLiteral("{url}"), viewRig.savedUrl().toString());
  return texts;
}

void show(ViewRig& viewRig) {
  viewRig.view().show();
  rig::settle();
}

// One pixel of exactly this colour is enough: the edges of antialiased text blend into the
// background, but the inside of a stroke reaches the full colour. The area is in image pixels,
// which match the view's coordinates at a device pixel ratio of 1, and its bottom and right are
// inclusive.
bool containsColour(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

QRect rectOf(ExporterView& view, QWidget* widget) {
  return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
}

// Marks every text it translates, so that a test sees which texts went through the lookup.
class MarkingTranslator : public QTranslator {
 public:
  // Texts of other contexts get a null string, on which Qt goes on to the source text, so they
  // appear unmarked. "Saved" looked up by the view becomes "«Saved»".
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (QLatin1String(context) != QLatin1String("ExporterView")) return {};
    return QStringLiteral("«") + QString::fromUtf8(sourceText) + QStringLiteral("»");
  }
  // A QTranslator counts as empty until a file is loaded, and installTranslator returns false for
  // an empty one, which would fail the check in looksUpOnlyTheFixedTexts.
  bool isEmpty() const override { return false; }
};

}  // namespace

// QTest runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without it runs once for each row. The tests share no view: each builds its own
// ViewRig, brings its model to a state and compares what the view then shows.
class ExporterViewTest : public QObject {
  Q_OBJECT

 private slots:
  // The palette belongs to the whole application, and followsTheAppearanceWithoutRebuilding leaves
  // it dark. init and cleanup run around every row, also when a check fails and returns early, so
  // each test starts in the light.
  void init() { QApplication::setPalette(lightPalette_); }
  void cleanup() { QApplication::setPalette(lightPalette_); }

  void showsEachStatesTextsAndControls_data();
  void showsEachStatesTextsAndControls();
  void layoutSpacesEveryItem_data();
  void layoutSpacesEveryItem();
  void keepsItsWidthWhileTheHeightFollowsTheState();
  void wrapsALongFileNameWithinTheTextWidth_data();
  void wrapsALongFileNameWithinTheTextWidth();
  void keepsItsWidgetsAcrossStateChanges();
  void updatesTheSummaryWhenOnlyTheExportChanges();
  void survivesAnActionThatChangesTheStateFromItsOwnClick();
  void followsTheAppearanceWithoutRebuilding();
  void tellsAssistiveTechnologyWhatEachElementIs_data();
  void tellsAssistiveTechnologyWhatEachElementIs();
  void looksUpOnlyTheFixedTexts_data();
  void looksUpOnlyTheFixedTexts();
  void givesEveryControlTheViewsShape_data();
  void givesEveryControlTheViewsShape();

 private:
  // Taken when the test object is constructed, which is after the application exists and before
  // the first test changes anything. The palette the platform starts with has to be a light one,
  // since the appearance test checks light colours first.
  const QPalette lightPalette_ = QApplication::palette();
};

// `controls` and `calls` run in parallel: calls[i] is what pressing controls[i] records, so both
// lists of a row need the same length. "{reason}" and "{url}" stand in the table because the rig
// that knows them does not exist yet when the rows are built.
void ExporterViewTest::showsEachStatesTextsAndControls_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QStringList>("texts");     // every element, top to bottom
  QTest::addColumn<QStringList>("controls");  // kind and title, top to bottom
  QTest::addColumn<QStringList>("calls");     // what pressing each control calls

  QTest::newRow("reading: nothing between header and footnote")
      << Target::reading << QStringList{mark, title, description, footnote} << QStringList{} << QStringList{};
  QTest::newRow("found: the summary and the primary save")
      << Target::found << QStringList{mark, title, description, summary, saveTitle, footnote}
      << QStringList{"primary " + saveTitle} << QStringList{"saveToFile"};
  QTest::newRow("saveFailed: the reason right after the colon and space")
      << Target::saveFailed
      << QStringList{mark, title, description, "Couldn’t save the file: {reason}", saveTitle, footnote}
      << QStringList{"primary " + saveTitle} << QStringList{"saveToFile"};
  QTest::newRow("noArcData, Arc not installed")
      << Target::arcMissing << QStringList{mark, title, description, arcMissing, chooseTitle, footnote}
      << QStringList{"secondary " + chooseTitle} << QStringList{"chooseArcFolder"};
  QTest::newRow("noArcData, Arc installed")
      << Target::arcDataElsewhere
      << QStringList{mark, title, description, "Arc’s data isn’t in its usual place.", chooseTitle, footnote}
      << QStringList{"secondary " + chooseTitle} << QStringList{"chooseArcFolder"};
  QTest::newRow("unknownForm") << Target::unknownForm
                               << QStringList{mark, title, description, unknownMessage, chooseTitle, footnote}
                               << QStringList{"secondary " + chooseTitle} << QStringList{"chooseArcFolder"};
  // Neither a file too large nor a damaged one is helped by a newer version: each is said as it is.
  QTest::newRow("unknownForm: too large")
      << Target::tooLarge
      << QStringList{mark,        title,
                     description, "Arc’s sidebar is larger than this exporter reads (64 MB).",
                     chooseTitle, footnote}
      << QStringList{"secondary " + chooseTitle} << QStringList{"chooseArcFolder"};
  QTest::newRow("unknownForm: damaged")
      << Target::damaged
      << QStringList{mark, title, description, "Arc’s sidebar file is damaged.", chooseTitle, footnote}
      << QStringList{"secondary " + chooseTitle} << QStringList{"chooseArcFolder"};
  // The reveal button's title follows the platform, while the recorded call is showInFinder on
  // each of them.
  QTest::newRow("saved: status, file name, reveal and waitlist")
      << Target::saved
      << QStringList{mark, title, description, savedWord, savedName, reveal, waitlist, footnote}
      << QStringList{"secondary " + reveal, "link " + waitlist}
      << QStringList{"showInFinder {url}", "joinWaitlist"};
}

void ExporterViewTest::showsEachStatesTextsAndControls() {
  QFETCH(Target, target);
  QFETCH(QStringList, texts);
  QFETCH(QStringList, controls);
  QFETCH(QStringList, calls);
  ViewRig viewRig;
  viewRig.bring(target);
  show(viewRig);
  // With an empty reason, "{reason}" would be replaced by nothing and the comparison below could
  // pass on a message that says nothing.
  if (target == Target::saveFailed)
    QVERIFY(!std::get<state::SaveFailed>(viewRig.model().state()).reason.isEmpty());

  QCOMPARE(rig::shownNames(viewRig.view()), filledIn(texts, viewRig));

  // The leading :: reaches the helper function, as QFETCH has declared a local list named
  // `controls` that hides it.
  const QList<QAbstractButton*> shownControls = ::controls(viewRig.view());
  QStringList described;
  for (QAbstractButton* control : shownControls) described.append(describe(control));
  QCOMPARE(described, controls);

  const QStringList expectedCalls = filledIn(calls, viewRig);
  // The comparison above has settled how many controls there are, so indexing the calls by control
  // is in range as long as the row's lists match. Clearing first means that a click has to add
  // exactly one call and the space bar a second, equal one; a press that fired twice or reached
  // another action would show.
  for (qsizetype i = 0; i < shownControls.size(); ++i) {
    viewRig.calls().clear();
    QTest::mouseClick(shownControls[i], Qt::LeftButton);
    QCOMPARE(viewRig.calls(), QStringList{expectedCalls[i]});
    shownControls[i]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shownControls[i], Qt::Key_Space);
    QCOMPARE(viewRig.calls(), (QStringList{expectedCalls[i], expectedCalls[i]}));
  }
}

void ExporterViewTest::layoutSpacesEveryItem_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QList<int>>("gaps");  // between consecutive elements, top to bottom

  // mark, header (title, description), [state section,] footnote: 16 between the four, 8 inside the header,
  // 12 inside the state section.
  QTest::newRow("reading") << Target::reading << QList<int>{16, 8, 16};
  QTest::newRow("found") << Target::found << QList<int>{16, 8, 16, 12, 16};
  QTest::newRow("saveFailed") << Target::saveFailed << QList<int>{16, 8, 16, 12, 16};
  QTest::newRow("noArcData") << Target::arcMissing << QList<int>{16, 8, 16, 12, 16};
  QTest::newRow("unknownForm") << Target::unknownForm << QList<int>{16, 8, 16, 12, 16};
  // The section has four elements here (status, file name, reveal, waitlist), so three gaps of 12
  // lie inside it: eight elements in all, seven gaps.
  QTest::newRow("saved") << Target::saved << QList<int>{16, 8, 16, 12, 12, 12, 16};
}

void ExporterViewTest::layoutSpacesEveryItem() {
  QFETCH(Target, target);
  QFETCH(QList<int>, gaps);
  ViewRig viewRig;
  viewRig.bring(target);
  show(viewRig);
  const QList<rig::Shown> shown = rig::shownElements(viewRig.view());
  // Checked before anything is indexed: an element too many or too few would otherwise compare
  // gaps of the wrong pairs.
  QCOMPARE(shown.size(), gaps.size() + 1);

  QCOMPARE(shown.front().rect, QRect(24, 24, 48, 36));  // the mark, stretched to its frame
  QList<int> measured;
  // QRect::bottom() is the last row inside, hence the extra 1. The mark starts at 24 and is 36
  // high, so its bottom() is 59; a title at 76 gives 76 - 59 - 1 = 16.
  for (qsizetype i = 1; i < shown.size(); ++i)
    measured.append(shown[i].rect.top() - shown[i - 1].rect.bottom() - 1);
  QCOMPARE(measured, gaps);
  QCOMPARE(viewRig.view().height() - shown.back().rect.bottom() - 1, 24);

  for (const rig::Shown& element : shown) {
    const QByteArray what = element.name.toUtf8();
    QVERIFY2(element.rect.left() == 24, what.constData());
    QVERIFY2(element.rect.right() < textRight, what.constData());
    // The title has a line height of its own and the framed buttons are 28 high. The waitlist link
    // has a button's role but the height of a text line, so it is kept out of the button rule and
    // falls under the 18-pixel one. The mark's height was checked with its frame above.
    const int height = element.rect.height();
    if (element.name == title) {
      QVERIFY2(height == 20, what.constData());
    } else if (element.role == QAccessible::PushButton && element.name != waitlist) {
      QVERIFY2(height == 28, what.constData());
    } else if (element.name != mark) {
      QVERIFY2(height > 0 && height % 18 == 0, what.constData());  // whole 18-pixel lines
    }
  }
}

void ExporterViewTest::keepsItsWidthWhileTheHeightFollowsTheState() {
  // Measures a state on a fresh view, so nothing of an earlier state can affect the size. A view
  // that could be resized gives QSize(), whose width of -1 then fails the comparison with
  // fixedWidth; QVERIFY itself cannot be used here, as it returns without a value.
  const auto sizeIn = [](Target target) {
    ViewRig viewRig;
    viewRig.bring(target);
    show(viewRig);
    ExporterView& view = viewRig.view();
    // Fixed: the window cannot be resized to anything else.
    if (view.minimumSize() != view.maximumSize()) return QSize();
    return view.size();
  };
  // The lowest the view gets: reading has no state section. The loop visits it again only for the
  // width.
  const QSize reading = sizeIn(Target::reading);
  for (Target target : {Target::reading, Target::found, Target::saveFailed, Target::arcMissing,
                        Target::arcDataElsewhere, Target::unknownForm, Target::saved}) {
    const QSize size = sizeIn(target);
    QCOMPARE(size.width(), ExporterView::fixedWidth);
    if (target != Target::reading) QVERIFY(size.height() > reading.height());
  }
  QVERIFY(sizeIn(Target::saved).height() > sizeIn(Target::found).height());

  // On one view, found → saved grows it and keeps the width.
  ViewRig viewRig;
  viewRig.bring(Target::found);
  show(viewRig);
  const QSize found = viewRig.view().size();
  viewRig.model().save(viewRig.savedUrl());
  rig::settle();
  QCOMPARE(viewRig.view().size().width(), ExporterView::fixedWidth);
  // The view that changed state has to end at the very size of one brought to `saved` from the
  // start, so no space of the hidden section may remain.
  QCOMPARE(viewRig.view().size(), sizeIn(Target::saved));
  QVERIFY(viewRig.view().height() > found.height());
}

void ExporterViewTest::wrapsALongFileNameWithinTheTextWidth_data() {
  QTest::addColumn<QString>("fileName");
  // The first name can break at its spaces. The second has none, so wrapping at word boundaries
  // alone would let it run past the text width.
  QTest::newRow("spaces and letters beyond ASCII") << QStringLiteral(
      "Exportación de Arc — Räume, Ordner und angeheftete Tabs für Jörg 2025-01-09 (Kopie 2).json");
  QTest::newRow("one long word") << QStringLiteral(
      "Arc_export_für_die_Übertragung_aller_Räume_und_Ordner_ohne_ein_einziges_Leerzeichen.json");
}

void ExporterViewTest::wrapsALongFileNameWithinTheTextWidth() {
  QFETCH(QString, fileName);
  // Guards the test's own premise. The width depends on the font in use, and a name that fitted on
  // one line would pass the checks below without any wrapping.
  QVERIFY2(QFontMetricsF(tavolin::design::TextStyle::body.font()).horizontalAdvance(fileName) > 392,
           "the name must be too long for one line");
  ViewRig viewRig(Shape::rounded, fileName);
  viewRig.bring(Target::saved);
  show(viewRig);

  const QList<rig::Shown> shown = rig::shownElements(viewRig.view());
  // The whole name is compared, so one that was shortened or altered to fit is not found.
  const auto name =
      std::find_if(shown.begin(), shown.end(), [&](const rig::Shown& e) { return e.name == fileName; });
  QVERIFY2(name != shown.end(), "the file name is shown exactly");
  // Two lines of 18 pixels at least.
  QVERIFY(name->rect.height() >= 36);
  QVERIFY(name->rect.right() < textRight);
  QCOMPARE(viewRig.view().size().width(), ExporterView::fixedWidth);
}

void ExporterViewTest::keepsItsWidgetsAcrossStateChanges() {
  ViewRig viewRig;
  show(viewRig);
  // Every widget the view holds, in no particular order (focus rings move between parents as focus moves).
  const auto widgets = [&] {
    QList<QWidget*> found = viewRig.view().findChildren<QWidget*>();
    std::sort(found.begin(), found.end());
    return found;
  };
  // Taken before the first read, while no result has come, so the widgets of the later sections
  // have to exist already. The list is sorted by address, which makes two lists equal exactly when
  // they hold the same widgets.
  const QList<QWidget*> built = widgets();
  struct Step {
    const char* name;
    std::function<void()> act;
    QStringList texts;
    qsizetype controls;
  };
  // The steps run in this order on one view, each from the state the one before left. The first
  // does nothing because the read is started just before the loop, and that same read is the one
  // the second step completes.
  const std::vector<Step> steps{
      {"a new model is reading", [] {}, {mark, title, description, footnote}, 0},
      {"the read finds an export",
       [&] { viewRig.completeRead(rig::foundExport()); },
       {mark, title, description, summary, saveTitle, footnote},
       1},
      {"the export is saved",
       [&] { viewRig.model().save(viewRig.savedUrl()); },
       {mark, title, description, savedWord, savedName, reveal, waitlist, footnote},
       2},
      {"a new read starts", [&] { viewRig.startRead(); }, {mark, title, description, footnote}, 0},
      {"it finds no data, Arc installed",
       [&] {
         // Set before the read ends: the same noData error has another message, arcMissing, when
         // Arc is not installed.
         viewRig.setArcInstalled(true);
         viewRig.completeRead(tavolin::exporter::ArcReadError::noData);
       },
       {mark, title, description, "Arc’s data isn’t in its usual place.", chooseTitle, footnote},
       1},
  };
  viewRig.startRead();
  for (const Step& step : steps) {
    step.act();
    rig::settle();
    QVERIFY2(rig::shownNames(viewRig.view()) == step.texts, step.name);
    // Only the current state's controls show: nothing of an earlier section is left in sight.
    QVERIFY2(controls(viewRig.view()).size() == step.controls, step.name);
    // Built once: a state change creates and deletes no widget.
    QVERIFY2(widgets() == built, step.name);
  }
}

void ExporterViewTest::updatesTheSummaryWhenOnlyTheExportChanges() {
  ViewRig viewRig;
  show(viewRig);
  viewRig.startRead();
  viewRig.startRead();  // a second read while the first runs; the one that completes last decides
  viewRig.completeRead(tavolin::exporter::ArcExport{1, 1, 1, "{}"});
  rig::settle();
  // Index 3 is the summary, after the mark, title and description. Counts of one take the
  // singular, while the zero folders further down take the plural.
  QCOMPARE(rig::shownNames(viewRig.view()).at(3),
           QStringLiteral("Found 1 Arc Space, 1 pinned tab and 1 folder."));

  // Attached only after the first read has completed, so the change from reading to found is not
  // counted.
  QSignalSpy stateChanges(&viewRig.model(), &tavolin::exporter::ExporterModel::stateChanged);
  viewRig.completeRead(tavolin::exporter::ArcExport{2, 3, 0, "{ }"});
  rig::settle();
  // Without this signal the view still has to show the new counts, so it cannot refresh its
  // summary on stateChanged alone.
  QCOMPARE(stateChanges.size(), 0);  // still `found`: only the export changed
  QCOMPARE(rig::shownNames(viewRig.view()),
           (QStringList{mark, title, description, "Found 2 Arc Spaces, 3 pinned tabs and 0 folders.",
                        saveTitle, footnote}));
}

void ExporterViewTest::survivesAnActionThatChangesTheStateFromItsOwnClick() {
  ViewRig viewRig;
  viewRig.bring(Target::found);
  show(viewRig);
  // As a controller without a dialog would: the save happens inside the click, replacing the clicked button.
  viewRig.onSaveToFile = [&] { viewRig.model().save(viewRig.savedUrl()); };
  // The front control is the save button, and its own click moves the model to `saved`. The button
  // has to outlive that click, since Qt is still inside its mouse handling when the action
  // returns.
  QTest::mouseClick(controls(viewRig.view()).front(), Qt::LeftButton);
  rig::settle();

  QCOMPARE(rig::shownNames(viewRig.view()),
           (QStringList{mark, title, description, savedWord, savedName, reveal, waitlist, footnote}));
  // Drops what the save click recorded. The front control is now the reveal button, the topmost of
  // the saved section, and its call shows that the view still responds after the change.
  viewRig.calls().clear();
  QTest::mouseClick(controls(viewRig.view()).front(), Qt::LeftButton);
  QCOMPARE(viewRig.calls(), QStringList{"showInFinder " + viewRig.savedUrl().toString()});
}

void ExporterViewTest::followsTheAppearanceWithoutRebuilding() {
  ViewRig viewRig;
  viewRig.bring(Target::saved);
  show(viewRig);
  ExporterView& view = viewRig.view();
  auto* status = view.findChild<SavedStatus*>();
  QVERIFY(status);
  const QList<QAbstractButton*> before = controls(view);
  const QRect statusRect = rectOf(view, status);
  // The dot is at the left end of the status row, centred on its height. This point and the
  // heading's rectangle are used again for the dark image, so the change of appearance may not
  // move anything either.
  const QPoint dotCentre(statusRect.left() + SavedStatus::dotDiameter / 2, statusRect.center().y());
  const QList<rig::Shown> shown = rig::shownElements(view);
  const auto heading = std::find_if(shown.begin(), shown.end(),
                                    [](const rig::Shown& e) { return e.role == QAccessible::Heading; });
  QVERIFY(heading != shown.end());
  const QRect headingRect = heading->rect;

  const QImage light = view.grab().toImage();
  // Two pixels inside opposite corners, well within the 24-pixel padding, where only the
  // background can be.
  QCOMPARE(light.pixelColor(2, 2), QColor(244, 246, 247));
  QCOMPARE(light.pixelColor(view.size().width() - 3, view.size().height() - 3), QColor(244, 246, 247));
  QCOMPARE(light.pixelColor(dotCentre), QColor(25, 105, 127));
  QVERIFY(containsColour(light, headingRect, QColor(16, 23, 30)));

  QApplication::setPalette(rig::darkPalette());
  rig::settle();
  // The same pointers as before: the view has to take up the new palette by repainting, not by
  // building new sections.
  QCOMPARE(view.findChild<SavedStatus*>(), status);  // the same section, repainted
  QCOMPARE(controls(view), before);

  const QImage dark = view.grab().toImage();
  QCOMPARE(dark.pixelColor(2, 2), QColor(13, 20, 27));
  QCOMPARE(dark.pixelColor(view.size().width() - 3, view.size().height() - 3), QColor(13, 20, 27));
  QCOMPARE(dark.pixelColor(dotCentre), QColor(99, 197, 218));
  QVERIFY(containsColour(dark, headingRect, QColor(232, 238, 242)));
}

void ExporterViewTest::tellsAssistiveTechnologyWhatEachElementIs_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QStringList>("elements");
  // The part common to every state. Each entry is the element's role, in the words the switch in
  // the test gives it, followed by its accessible name; the waitlist link is expected as a button.
  const QStringList head{"picture Tavolin", "heading " + title, "text " + description};
  const QString foot = "text " + footnote;
  QTest::newRow("reading") << Target::reading << head + QStringList{foot};
  QTest::newRow("found") << Target::found
                         << head + QStringList{"text " + summary, "button " + saveTitle, foot};
  QTest::newRow("saveFailed") << Target::saveFailed
                              << head + QStringList{"text Couldn’t save the file: {reason}",
                                                    "button " + saveTitle, foot};
  QTest::newRow("noArcData") << Target::arcMissing
                             << head + QStringList{"text " + arcMissing, "button " + chooseTitle, foot};
  QTest::newRow("unknownForm") << Target::unknownForm
                               << head + QStringList{"text " + unknownMessage, "button " + chooseTitle, foot};
  // The status row is one element: its dot is no element of its own.
  QTest::newRow("saved") << Target::saved
                         << head + QStringList{"text Saved", "text " + savedName, "button " + reveal,
                                               "button " + waitlist, foot};
}

void ExporterViewTest::tellsAssistiveTechnologyWhatEachElementIs() {
  QFETCH(Target, target);
  QFETCH(QStringList, elements);
  ViewRig viewRig;
  viewRig.bring(target);
  show(viewRig);
  QStringList seen;
  for (const rig::Shown& element : rig::shownElements(viewRig.view())) {
    switch (element.role) {
      case QAccessible::Graphic:
        seen.append("picture " + element.name);
        break;
      case QAccessible::Heading:
        seen.append("heading " + element.name);
        break;
      case QAccessible::StaticText:
        seen.append("text " + element.name);
        break;
      case QAccessible::PushButton:
        seen.append("button " + element.name);
        break;
      // No table expects this wording, so an element with another role fails the comparison, and
      // the message gives the role's number.
      default:
        seen.append("unnamed role " + QString::number(element.role) + " " + element.name);
        break;
    }
  }
  QCOMPARE(seen, filledIn(elements, viewRig));
}

void ExporterViewTest::looksUpOnlyTheFixedTexts_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QStringList>("texts");
  // Adds the same marks as MarkingTranslator. For the description it makes no difference whether
  // %1 is filled in before or after the lookup, because the marks stand outside the whole text.
  const auto looked = [](const QString& text) { return QStringLiteral("«") + text + QStringLiteral("»"); };
  // The state messages, the summary, the file name and the state buttons' titles are shown verbatim.
  QTest::newRow("found") << Target::found << QStringList{looked(mark), looked(title), looked(description),
                                                         summary,      saveTitle,     looked(footnote)};
  QTest::newRow("unknownForm") << Target::unknownForm
                               << QStringList{looked(mark),   looked(title), looked(description),
                                              unknownMessage, chooseTitle,   looked(footnote)};
  QTest::newRow("saved") << Target::saved
                         << QStringList{looked(mark), looked(title), looked(description), looked(savedWord),
                                        savedName,    reveal,        looked(waitlist),    looked(footnote)};
}

void ExporterViewTest::looksUpOnlyTheFixedTexts() {
  QFETCH(Target, target);
  QFETCH(QStringList, texts);
  // Installed before the rig builds its view, so that texts looked up during construction are
  // marked as well.
  MarkingTranslator translator;
  QVERIFY(QCoreApplication::installTranslator(&translator));
  ViewRig viewRig;
  viewRig.bring(target);
  show(viewRig);
  const QStringList shown = rig::shownNames(viewRig.view());
  // The names were copied while the translator was in place. It is removed before the comparison
  // because a failed QCOMPARE leaves the function at once.
  QCoreApplication::removeTranslator(&translator);
  QCOMPARE(shown, texts);
}

void ExporterViewTest::givesEveryControlTheViewsShape_data() {
  QTest::addColumn<Shape>("shape");
  // Between them the states show each kind of control: found the primary button, noArcData a
  // secondary one, saved a secondary one and the link.
  QTest::addColumn<Target>("target");
  QTest::newRow("rounded, found") << Shape::rounded << Target::found;
  QTest::newRow("flat, found") << Shape::flat << Target::found;
  QTest::newRow("flat, noArcData") << Shape::flat << Target::arcMissing;
  QTest::newRow("rounded, saved") << Shape::rounded << Target::saved;
  QTest::newRow("flat, saved") << Shape::flat << Target::saved;
}

void ExporterViewTest::givesEveryControlTheViewsShape() {
  QFETCH(Shape, shape);
  QFETCH(Target, target);
  ViewRig viewRig(shape);
  viewRig.bring(target);
  const QList<QAbstractButton*> shown = controls(viewRig.view());
  // With no controls the loop would check nothing and the test would pass.
  QVERIFY(!shown.isEmpty());
  for (QAbstractButton* control : shown) {
    const QByteArray what = control->text().toUtf8();
    if (auto* button = qobject_cast<TavolinButton*>(control)) {
      QVERIFY2(button->shape() == shape, what.constData());
    } else {
      // The two classes each have their own shape(), so each needs its own cast. A control of
      // neither class gives a null link and fails here by its title.
      auto* link = qobject_cast<LinkButton*>(control);
      QVERIFY2(link && link->shape() == shape, what.constData());
    }
  }
}

// Creates the application first and then the test object, whose palette member relies on that
// order. The moc output is included below because a Q_OBJECT class defined in a source file needs
// its meta-object code in the same file.
QTEST_MAIN(ExporterViewTest)
#include "exporter_view_test.moc"
