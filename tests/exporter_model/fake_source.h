#pragma once
// An ArcSource whose reads complete only when a test says so, in any order, with any outcome: each read hands
// out the future of a promise the test keeps and fulfils.

#include <QCoreApplication>
#include <QPromise>
#include <deque>
#include <utility>

#include "exporter/model/arc_source.h"

namespace tavolin::exporter::test_support {

// A read under way: its folder, and the promise behind the future the source handed out.
struct PendingRead {
  QUrl folder;
  QPromise<ArcReadOutcome> promise;

  // Completes the read with this outcome, then lets the main thread's watchers hear of it, as its event loop
  // would.
  void complete(ArcReadOutcome outcome) {
    promise.addResult(std::move(outcome));
    promise.finish();
    QCoreApplication::sendPostedEvents();
  }
};

class FakeSource final : public ArcSource {
 public:
  explicit FakeSource(bool* arcInstalled, int* installedQuestions, std::deque<PendingRead>* pending)
      : arcInstalled_(arcInstalled), installedQuestions_(installedQuestions), pending_(pending) {}

  QUrl usualFolder() const override {
    return QUrl::fromLocalFile(QStringLiteral("/home/u/Library/Application Support/Arc/"));
  }
  bool isArcInstalled() const override {
    ++*installedQuestions_;
    return *arcInstalled_;
  }
  QFuture<ArcReadOutcome> read(const QUrl& folder) override {
    PendingRead& read = pending_->emplace_back();
    read.folder = folder;
    read.promise.start();
    return read.promise.future();
  }

 private:
  bool* arcInstalled_;
  int* installedQuestions_;
  std::deque<PendingRead>* pending_;
};

}  // namespace tavolin::exporter::test_support
