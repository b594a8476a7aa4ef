// Background work on the pool, delivered on the main thread. The main thread spins its event loop until the
// deliveries arrive; the time limit only keeps a broken delivery from hanging the run.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <vector>

#include "exporter/platform/qt_background.h"

namespace tavolin_exporter {
namespace {

constexpr int hangLimitMs = 60'000;

TEST(QtBackground, RunsTheWorkOffTheMainThreadThenDeliversOnIt) {
  QThread* const main = QThread::currentThread();
  ASSERT_EQ(main, QCoreApplication::instance()->thread());
  QThread* workThread = nullptr;
  QThread* deliverThread = nullptr;
  int result = 0;
  int delivered = 0;
  int seenByDeliver = -1;

  QtBackground().run(
      [&] {
        workThread = QThread::currentThread();
        result = 42;
      },
      [&] {
        deliverThread = QThread::currentThread();
        seenByDeliver = result;  // what the work wrote is visible here
        ++delivered;
      });

  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered > 0; }, hangLimitMs));
  EXPECT_EQ(delivered, 1);
  EXPECT_NE(workThread, nullptr);
  EXPECT_NE(workThread, main);
  EXPECT_EQ(deliverThread, main);
  EXPECT_EQ(seenByDeliver, 42);
}

// The main thread never waits for the work: `run` returns while the work is still blocked, waiting for the
// main thread to let it go.
TEST(QtBackground, ReturnsBeforeTheWorkFinishes) {
  std::binary_semaphore release(0);
  std::atomic<bool> releasedInTime = false;
  bool delivered = false;

  QtBackground().run(
      [&] { releasedInTime = release.try_acquire_for(std::chrono::milliseconds(hangLimitMs)); },
      [&] { delivered = true; });
  EXPECT_FALSE(delivered);
  release.release();

  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered; }, hangLimitMs));
  EXPECT_TRUE(releasedInTime);
}

TEST(QtBackground, ManyRunsEachDeliverOnceWithTheirOwnResult) {
  constexpr int runs = 200;
  QThread* const main = QThread::currentThread();
  QtBackground background;
  std::vector<int> results(runs, 0);
  std::vector<int> deliveries(runs, 0);
  int offMainDeliveries = 0;
  int total = 0;

  for (int i = 0; i < runs; ++i) {
    const auto at = static_cast<std::size_t>(i);
    background.run([&results, at, i] { results[at] = i * i; },
                   [&, at, i] {
                     if (QThread::currentThread() != main) ++offMainDeliveries;
                     EXPECT_EQ(results[at], i * i) << "run " << i;
                     ++deliveries[at];
                     ++total;
                   });
  }

  ASSERT_TRUE(QTest::qWaitFor([&] { return total >= runs; }, hangLimitMs));
  QCoreApplication::processEvents();  // a duplicate delivery already queued would show now
  EXPECT_EQ(total, runs);
  EXPECT_EQ(offMainDeliveries, 0);
  for (int i = 0; i < runs; ++i) EXPECT_EQ(deliveries[static_cast<std::size_t>(i)], 1) << "run " << i;
}

}  // namespace
}  // namespace tavolin_exporter
