// Jalali dates against days known from the Iranian calendar: new years, the
// leap years' 30 Esfand, and the texts the file writes and reads.
#include "store/jalali.h"

#include <gtest/gtest.h>

namespace vestara::store {
namespace {

TEST(Jalali, KnownDays) {
  struct Case {
    int gy, gm, gd;
    JalaliDate want;
  };
  // The cases sit on both sides of Nowruz and on the last day of a leap and a non-leap Esfand, so
  // a leap-year slip shows up as a wrong month or day.
  const Case cases[] = {
      {2025, 3, 21, {1404, 1, 1}},   // Nowruz 1404
      {2024, 3, 20, {1403, 1, 1}},   // Nowruz 1403
      {2025, 3, 20, {1403, 12, 30}}, // 1403 is leap: 30 Esfand
      {2024, 3, 19, {1402, 12, 29}}, // 1402 is not
      {2021, 3, 20, {1399, 12, 30}}, // 1399 is leap
      {2026, 3, 21, {1405, 1, 1}},
      {1979, 2, 11, {1357, 11, 22}},
      {2026, 12, 13, {1405, 9, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gy) + "-" + std::to_string(c.gm) + "-" + std::to_string(c.gd));
    const auto got = jalaliOf(c.gy, c.gm, c.gd);
    // ASSERT ends the test before `*got` is dereferenced on an empty result.
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
  }
  EXPECT_EQ(jalaliMonthDays(1403, 12), 30);
  EXPECT_EQ(jalaliMonthDays(1404, 12), 29);
  EXPECT_EQ(jalaliMonthDays(1404, 1), 31);
  EXPECT_EQ(jalaliMonthDays(1404, 7), 30);
  // February 30 does not exist, so jalaliOf returns empty instead of rolling over into March.
  EXPECT_FALSE(jalaliOf(2025, 2, 30));
}

TEST(Jalali, TextsWrittenAndRead) {
  EXPECT_EQ(jalaliText({1404, 1, 1}), "1404/01/01");
  EXPECT_EQ(firstOfYear(1405), "1405/01/01");
  EXPECT_EQ(parseJalali("1404/1/1"), (JalaliDate{1404, 1, 1}));
  EXPECT_EQ(parseJalali("۱۴۰۳/۱۲/۳۰"), (JalaliDate{1403, 12, 30}));
  // "1404/12/30" fails because 1404's Esfand has 29 days (checked above), and "1200/01/01" fails
  // because 1200 lies below the years accepted at the end.
  for (const char* bad : {"1404/12/30", "1404/13/01", "1404/00/10", "1404/01", "", "14040/01/01", "1404/01/01/01",
                          "1200/01/01", "abcd/01/01"}) {
    EXPECT_FALSE(parseJalali(bad)) << bad;
  }
  const std::string today = jalaliToday();
  // Today's text must be zero-padded to the ten characters yyyy/mm/dd and must parse back.
  ASSERT_EQ(today.size(), 10u);
  EXPECT_TRUE(parseJalali(today));
  EXPECT_FALSE(isAcceptedYear(1299));
  EXPECT_TRUE(isAcceptedYear(1300));
  EXPECT_TRUE(isAcceptedYear(1499));
  EXPECT_FALSE(isAcceptedYear(-7));
  EXPECT_FALSE(isAcceptedYear(0));
}

}  // namespace
}  // namespace vestara::store
