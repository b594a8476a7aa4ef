/*
 * Queues each read instead of performing it, so whoever holds the queue decides when a callback
 * runs and with what outcome. The flag, the counter and the queue are borrowed through raw
 * pointers: a test can still reach them after handing the source away, and they must outlive it.
 */
#pragma once
// An ArcSource whose reads complete only when a test says so, in any order, with any outcome.

#include <deque>
#include <functional>
#include <utility>

#include "exporter/export/arc_source.h"

namespace tavolin_exporter::testing {

class FakeSource final : public ArcSource {
 public:
  struct Pending {
    QUrl folder;
    std::function<void(ArcReadOutcome)> deliver;
  };

  explicit FakeSource(bool* arcInstalled, int* installedQuestions, std::deque<Pending>* pending)
      : arcInstalled_(arcInstalled), installedQuestions_(installedQuestions), pending_(pending) {}

  QUrl usualFolder() const override {
    return QUrl::fromLocalFile(QStringLiteral("/home/u/Library/Application Support/Arc/"));
  }
  bool isArcInstalled() const override {
    ++*installedQuestions_;
    return *arcInstalled_;
  }
  void read(const QUrl& folder, std::function<void(ArcReadOutcome)> deliver) override {
    pending_->push_back({folder, std::move(deliver)});
  }

 private:
  bool* arcInstalled_;
  int* installedQuestions_;
  std::deque<Pending>* pending_;
};

}  // namespace tavolin_exporter::testing
