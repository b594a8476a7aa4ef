/*
 * Builds an exporter view over a real model whose reads are completed by hand, then drives the
 * pair into a chosen state. The model's source shares the rig's flags and its queue of pending
 * reads, and the view's signals are logged as strings. A state is reached by starting a read,
 * completing it with an outcome, saving where needed, and then settling. The accessibility helpers
 * list what the view shows at that point.
 */
#include "tests/exporter_view/view_rig.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <algorithm>
#include <utility>

#include "exporter/platform/file_writer.h"

namespace tavolin::exporter::test_support {

ArcExport foundExport() {
  return {3, 42, 5, QByteArrayLiteral("{\n  \"format\": \"tavolin-sidebar\"\n}")};
}

ViewRig::ViewRig(tavolin::design::Shape shape, const QString& savedFileName)
    : savedUrl_(QUrl::fromLocalFile(folder_.filePath(savedFileName))) {
  // The source keeps pointers into the rig, so these members are declared before the model and
  // outlive it.
  model_ = std::make_unique<ExporterModel>(
      std::make_unique<FakeSource>(&arcInstalled_, &installedQuestions_, &pending_),
      std::make_unique<SaveFileWriter>());
  view_ = std::make_unique<ExporterView>(*model_, shape);
  ExporterView* view = view_.get();
  QObject::connect(view, &ExporterView::saveToFile, view, [this] {
    calls_.append(QStringLiteral("saveToFile"));
    // Looked up at each emission, so a test can set or replace the hook after construction; an
    // empty one is skipped.
    if (onSaveToFile) onSaveToFile();
  });
  QObject::connect(view, &ExporterView::chooseArcFolder, view,
                   [this] { calls_.append(QStringLiteral("chooseArcFolder")); });
  QObject::connect(view, &ExporterView::showInFinder, view, [this](const QUrl& url) {
    calls_.append(QStringLiteral("showInFinder ") + url.toString());
  });
  QObject::connect(view, &ExporterView::joinWaitlist, view,
                   [this] { calls_.append(QStringLiteral("joinWaitlist")); });
}

void ViewRig::startRead() {
  model_->readUsualFolder();
}

void ViewRig::completeRead(ArcReadOutcome outcome) {
  // Needs a read under way, since front() on an empty deque is undefined. The read leaves the
  // queue before it completes, so a completion that starts another read finds only those still
  // waiting.
  PendingRead read = std::move(pending_.front());
  pending_.pop_front();
  read.complete(std::move(outcome));
}

void ViewRig::bring(Target target) {
  switch (target) {
    case Target::reading:
      break;
    case Target::found:
      startRead();
      completeRead(foundExport());
      break;
    case Target::saveFailed: {
      // The nested call also settles, so the view has handled the found state before the save
      // fails.
      bring(Target::found);
      // A plain file where the folder should be: the save cannot even start its temporary file.
      QFile notAFolder(folder_.filePath(QStringLiteral("not a folder")));
      if (!notAFolder.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(notAFolder.fileName()));
      notAFolder.close();
      model_->save(QUrl::fromLocalFile(folder_.filePath(QStringLiteral("not a folder/Arc export.json"))));
      break;
    }
    case Target::arcMissing:
    case Target::arcDataElsewhere:
      // Both states end in noData and differ only in this flag, which is set before the read
      // starts so that it holds whenever the source is asked.
      arcInstalled_ = target == Target::arcDataElsewhere;
      startRead();
      completeRead(ArcReadError::noData);
      break;
    case Target::unknownForm:
      startRead();
      completeRead(ArcReadError::unknownForm);
      break;
    case Target::tooLarge:
      startRead();
      completeRead(ArcReadError::tooLarge);
      break;
    case Target::damaged:
      startRead();
      completeRead(ArcReadError::damaged);
      break;
    case Target::saved:
      bring(Target::found);
      model_->save(savedUrl_);
      break;
  }
  settle();
}

void settle() {
  QCoreApplication::processEvents();  // window activation arrives as a window-system event
  QCoreApplication::sendPostedEvents();
  // processEvents() does not carry out deleteLater() requests outside a running event loop, so
  // they are delivered by name.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<Shown> shownElements(ExporterView& view) {
  const QPoint origin = view.mapToGlobal(QPoint(0, 0));
  QList<Shown> shown;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      // A hidden node drops its whole subtree.
      if (!child || child->state().invisible) continue;
      if (child->childCount() == 0) {
        // Accessible rectangles are in screen coordinates: with the view at (100, 50), an element
        // at (120, 90) is listed at (20, 40).
        shown.append({child->text(QAccessible::Name), child->role(), child->rect().translated(-origin)});
      } else {
        walk(child);
      }
    }
  };
  walk(QAccessible::queryAccessibleInterface(&view));
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
  });
  return shown;
}

QStringList shownNames(ExporterView& view) {
  QStringList names;
  for (const Shown& element : shownElements(view)) names.append(element.name);
  return names;
}

QPalette darkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x0D, 0x14, 0x1B));
  palette.setColor(QPalette::WindowText, QColor(0xE8, 0xEE, 0xF2));
  palette.setColor(QPalette::Base, QColor(0x16, 0x20, 0x2A));
  palette.setColor(QPalette::Text, QColor(0xE8, 0xEE, 0xF2));
  palette.setColor(QPalette::Button, QColor(0x16, 0x20, 0x2A));
  palette.setColor(QPalette::ButtonText, QColor(0xE8, 0xEE, 0xF2));
  return palette;
}

}  // namespace tavolin::exporter::test_support
