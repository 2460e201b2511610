/*
 * Checks that a Result holds either a value or a failure reason, that a failure passes unchanged
 * into a Status, and that a Result holding a move-only value gives it up by dereference.
 */
#include "files/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vestara {
namespace {

Result<int> half(int n) {
  if (n % 2 != 0) return fail("«" + std::to_string(n) + "» فرد است");
  return n / 2;
}

// 6 halves to 3 and half(3) fails, so the Status carries «3»'s reason; 5 fails at the first step.
Status halveTwice(int n) {
  const Result<int> once = half(n);
  if (!once) return once.failure();
  return Status(half(*once));
}

TEST(Result, HoldsTheValueOrTheReasonAndPassesTheReasonOn) {
  const Result<int> ok = half(8);
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 4);
  EXPECT_EQ(ok.reason(), "");

  const Result<int> odd = half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.reason(), "«7» فرد است");

  EXPECT_TRUE(halveTwice(8).ok());
  EXPECT_EQ(halveTwice(6).reason(), "«3» فرد است");
  EXPECT_EQ(halveTwice(5).reason(), "«5» فرد است");
  EXPECT_TRUE(Status::success().ok());
}

TEST(Result, MovesAValueThatCannotBeCopied) {
  auto make = []() -> Result<std::unique_ptr<int>> { return std::make_unique<int>(3); };
  std::unique_ptr<int> p = *make();
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, 3);
}

}  // namespace
}  // namespace vestara
