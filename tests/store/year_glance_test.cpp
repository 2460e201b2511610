// The year at a glance, worked by hand: sums by group and fund, the spread
// of the totals in round bins, and the change of the same people against
// the year before.
#include "store/year_glance.h"

#include <gtest/gtest.h>

#include "../test_files.h"
#include "store/year_book.h"

namespace vestara::store {
namespace {

using calc::Control;

TEST(YearGlance, SumsByGroupAndFundSpreadAndChange) {
  const std::vector<GlanceRow> rows = {
      {10, 0, true, 10'000'000, 8'000'000},
      {10, 1, true, 12'500'000, std::nullopt},
      {12, 0, true, 19'000'000, 20'000'000},
      {12, 0, false, 0, 5'000'000},  // did not compute: counted, not summed or compared
      {0, -1, true, 31'000'000, std::nullopt},
  };
  const YearGlance g = glanceOf(rows, 5);
  EXPECT_EQ(g.employees, 5);
  EXPECT_EQ(g.computed, 4);
  EXPECT_EQ(g.total, 72'500'000);

  ASSERT_EQ(g.byGroup.size(), 3u);
  EXPECT_EQ(g.byGroup[0].key, 0);
  EXPECT_EQ(g.byGroup[0].total, 31'000'000);
  EXPECT_FALSE(g.byGroup[0].changePercent());  // nobody to compare
  EXPECT_EQ(g.byGroup[1].key, 10);
  EXPECT_EQ(g.byGroup[1].employees, 2);
  EXPECT_EQ(g.byGroup[1].total, 22'500'000);
  EXPECT_EQ(g.byGroup[1].compared, 1);
  EXPECT_DOUBLE_EQ(*g.byGroup[1].changePercent(), 25);  // 10,000,000 against 8,000,000
  EXPECT_EQ(g.byGroup[2].key, 12);
  EXPECT_EQ(g.byGroup[2].employees, 2);
  EXPECT_EQ(g.byGroup[2].total, 19'000'000);
  EXPECT_DOUBLE_EQ(*g.byGroup[2].changePercent(), -5);  // 19,000,000 against 20,000,000

  ASSERT_EQ(g.byFund.size(), 3u);
  EXPECT_EQ(g.byFund[0].key, -1);
  EXPECT_EQ(g.byFund[0].total, 31'000'000);
  EXPECT_EQ(g.byFund[1].key, 0);
  EXPECT_EQ(g.byFund[1].employees, 3);
  EXPECT_EQ(g.byFund[1].total, 29'000'000);
  EXPECT_EQ(g.byFund[1].current, 29'000'000);
  EXPECT_EQ(g.byFund[1].previous, 28'000'000);
  EXPECT_EQ(g.byFund[2].key, 1);
  EXPECT_EQ(g.byFund[2].total, 12'500'000);
  EXPECT_EQ(g.all.compared, 2);
  EXPECT_DOUBLE_EQ(*g.all.changePercent(), 100.0 / 28);  // 29 against 28 million

  // 10 to 31 million over at most 5 bins: 4.2 million rounds up to 5.
  const std::vector<std::pair<double, int>> spread = {
      {10'000'000, 2}, {15'000'000, 1}, {20'000'000, 0}, {25'000'000, 0}, {30'000'000, 1}};
  ASSERT_EQ(g.spread.size(), spread.size());
  for (std::size_t i = 0; i < spread.size(); ++i) {
    EXPECT_EQ(g.spread[i].from, spread[i].first) << i;
    EXPECT_EQ(g.spread[i].to, spread[i].first + 5'000'000) << i;
    EXPECT_EQ(g.spread[i].count, spread[i].second) << i;
  }
  // The sum of funds and of groups is the year's.
  double byFund = 0;
  for (const auto& s : g.byFund) byFund += s.total;
  EXPECT_EQ(byFund, g.total);
}

TEST(YearGlance, BinsAreRoundAndHoldEveryTotal) {
  struct Case {
    double span;
    int bins;
    double width;
  } cases[] = {{21e6, 5, 5e6}, {1, 10, 0.1}, {100, 10, 10}, {101, 10, 20}, {0, 5, 1}, {7e8, 10, 1e8}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundWidth(c.span, c.bins), c.width) << c.span << "/" << c.bins;

  // 9 to 21 in 2 bins: width 10 would need three (0, 10, 20), so 20.
  auto g = glanceOf({{1, 0, true, 9, {}}, {1, 0, true, 21, {}}}, 2);
  ASSERT_EQ(g.spread.size(), 2u);
  EXPECT_EQ(g.spread[0].from, 0);
  EXPECT_EQ(g.spread[1].from, 20);
  EXPECT_EQ(g.spread[0].count + g.spread[1].count, 2);
  // A total on a bin's edge falls in the bin it starts: 10 to 20 in two
  // bins of 5 would need three (10, 15, 20), so 10 and 15 share [10, 20).
  g = glanceOf({{1, 0, true, 10, {}}, {1, 0, true, 15, {}}, {1, 0, true, 20, {}}}, 2);
  ASSERT_EQ(g.spread.size(), 2u);
  EXPECT_EQ(g.spread[0].from, 10);
  EXPECT_EQ(g.spread[1].from, 20);
  EXPECT_EQ(g.spread[0].count, 2);
  EXPECT_EQ(g.spread[1].count, 1);
  // All equal: one bar; nothing computed: none.
  g = glanceOf({{3, 1, true, 5e6, {}}, {3, 1, true, 5e6, {}}});
  ASSERT_EQ(g.spread.size(), 1u);
  EXPECT_EQ(g.spread[0].count, 2);
  g = glanceOf({{3, 1, false, 0, 4e6}});
  EXPECT_TRUE(g.spread.empty());
  EXPECT_EQ(g.employees, 1);
  EXPECT_FALSE(g.all.changePercent());
  EXPECT_TRUE(glanceOf({}).byGroup.empty());
}

class YearGlanceRecords : public ::testing::Test, protected tests::TempFolder {
 protected:
  YearGlanceRecords() : TempFolder("vestara-year-glance") {
    auto opened = Records::open(dir / "v.db");
    if (!opened) throw std::runtime_error(opened.reason());
    records = std::move(*opened);
  }
  std::unique_ptr<Records> records;
};

TEST_F(YearGlanceRecords, ReadsGroupFundAndLastYearFromTheFile) {
  const calc::BaseDataLines base = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
  auto inputs = [](int group, int fund) {
    calc::PlainControls c;
    c.select(Control::ComboBox2, group - 1);
    c.select(Control::ComboBox3, fund);
    c.setText(Control::EHGabl, "72000000");
    c.setText(Control::EAGabl, "11000000");
    c.setText(Control::Edit26, "5");
    c.setText(Control::Edit5, "50");
    c.setText(Control::Edit7, "100");
    return readInputs(c);
  };
  YearBook book(*records);
  ASSERT_TRUE(book.createYear(1403, base));
  ASSERT_TRUE(book.correct(1403, {"101", "a", ""}, inputs(10, 0)));
  ASSERT_TRUE(book.correct(1403, {"102", "b", ""}, inputs(7, 1)));
  auto next = base;
  next[0] = "100000";
  ASSERT_EQ(*book.nextYear(1403, 1404, next), 2);

  const auto first = yearGlance(*records, 1403);
  ASSERT_TRUE(first) << first.reason();
  EXPECT_EQ(first->employees, 2);
  EXPECT_EQ(first->all.compared, 0);
  const double a = records->currentDecree("101", 1403)->component("Koll");
  const double b = records->currentDecree("102", 1403)->component("Koll");
  EXPECT_EQ(first->total, a + b);
  ASSERT_EQ(first->byGroup.size(), 2u);
  EXPECT_EQ(first->byGroup[0].key, 7);
  EXPECT_EQ(first->byGroup[0].total, b);
  EXPECT_EQ(first->byGroup[1].key, 10);
  ASSERT_EQ(first->byFund.size(), 2u);
  EXPECT_EQ(first->byFund[0].key, 0);
  EXPECT_EQ(first->byFund[0].total, a);
  EXPECT_EQ(first->byFund[1].key, 1);

  const auto second = yearGlance(*records, 1404);
  ASSERT_TRUE(second) << second.reason();
  EXPECT_EQ(second->all.compared, 2);
  EXPECT_EQ(second->all.previous, a + b);
  EXPECT_EQ(second->all.current, second->total);
  EXPECT_GT(*second->all.changePercent(), 0);  // a higher coefficient
  EXPECT_EQ(yearGlance(*records, 1399)->employees, 0);
}

}  // namespace
}  // namespace vestara::store
