// A result of nothing (Result<void, E>) holds success or the failure, and hands the failure back by move.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/support/result.h"

namespace tavolin {
namespace {

Result<void, std::string> checked(bool fails) {
  if (fails) return std::string("refused");
  return {};
}

TEST(ResultOfNothing, HoldsSuccessOrTheFailure) {
  const auto success = checked(false);
  EXPECT_TRUE(success.ok());
  EXPECT_TRUE(static_cast<bool>(success));

  const auto failure = checked(true);
  EXPECT_FALSE(failure.ok());
  EXPECT_FALSE(static_cast<bool>(failure));
  EXPECT_EQ(failure.error(), "refused");
}

TEST(ResultOfNothing, HandsAMoveOnlyFailureOnByMove) {
  Result<void, std::unique_ptr<int>> failure(std::make_unique<int>(7));
  ASSERT_FALSE(failure.ok());
  const std::unique_ptr<int> taken = std::move(failure).error();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace tavolin
