#pragma once
// Runs a blocking call away from the main thread and hands its outcome back to the main thread. The main
// thread never waits for the call.

#include <functional>

namespace tavolin_exporter {

class Background {
 public:
  virtual ~Background() = default;
  // Runs `work` on a pool thread, then `deliver` on the main thread (as a queued event), in that order.
  virtual void run(std::function<void()> work, std::function<void()> deliver) = 0;
};

}  // namespace tavolin_exporter
