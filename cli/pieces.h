#pragma once
// Output made piece by piece and handed on in blocks, so that a long output is never held whole: what it
// takes grows with one block, not with what is written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::cli {

using tavolin::front_end::WriteFailure;

// Where the blocks go: standard output, or a string in tests.
using Sink = std::function<tavolin::Result<void, WriteFailure>(std::string_view)>;

class Pieces {
 public:
  explicit Pieces(Sink sink) : sink_(std::move(sink)) {}

  Pieces& operator<<(std::string_view piece) {
    block_ += piece;
    if (block_.size() >= block_size) flush();
    return *this;
  }
  // Everything so far handed on, and the first failure of any block; nothing more is handed on after one.
  tavolin::Result<void, WriteFailure> finish() {
    flush();
    if (failure_) return *failure_;
    return {};
  }

 private:
  static constexpr std::size_t block_size = 64 * 1024;

  void flush() {
    if (!failure_ && !block_.empty()) {
      if (auto written = sink_(block_); !written) failure_ = std::move(written).error();
    }
    block_.clear();
  }

  Sink sink_;
  std::string block_;
  std::optional<WriteFailure> failure_;
};

// A sink that keeps everything in one string: for tests and small outputs.
inline Sink into(std::string& out) {
  return [&out](std::string_view block) -> tavolin::Result<void, WriteFailure> {
    out += block;
    return {};
  };
}

}  // namespace tavolin::cli
