#pragma once
// Background work on Qt's global thread pool, delivered through the main thread's event loop.

#include "exporter/platform/background.h"

namespace tavolin_exporter {

class QtBackground final : public Background {
 public:
  void run(std::function<void()> work, std::function<void()> deliver) override;
};

}  // namespace tavolin_exporter
