// The year book: corrections, next year, a changed base and a filling that
// is all or nothing.
#include "store/year_book.h"

#include <gtest/gtest.h>

#include "../test_files.h"

namespace vestara::store {
namespace {

using calc::Control;

const calc::BaseDataLines k1403 = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
const calc::BaseDataLines k1404 = {"100000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

InputTexts group10(const std::string& job = "50") {
  calc::PlainControls c;
  c.select(Control::ComboBox2, 9);
  c.select(Control::ComboBox3, 0);
  c.setText(Control::EHGabl, "72000000");
  c.setText(Control::EAGabl, "11000000");
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, job);
  c.setText(Control::Edit7, "100");
  return readInputs(c);
}

class YearBookTest : public ::testing::Test, protected tests::TempFolder {
 protected:
  YearBookTest() : TempFolder("vestara-year-book") {
    auto opened = Records::open(dir / "v.db");
    if (!opened) throw std::runtime_error(opened.reason());
    records = std::move(*opened);
  }
  std::unique_ptr<Records> records;
};

TEST_F(YearBookTest, ACorrectionSupersedesAndTheSameDecreeSavesNothing) {
  YearBook book(*records);
  ASSERT_EQ(*book.createYear(1403, k1403), true);
  ASSERT_EQ(*book.createYear(1403, k1404), false);  // there already: its base data stay
  EXPECT_EQ(*book.base(1403), k1403);
  EXPECT_FALSE(book.base(1399));
  EXPECT_EQ(*book.correct(1403, {"101", "علی", ""}, group10()), true);
  EXPECT_EQ(*book.correct(1403, {"101", "علی رضایی", ""}, group10()), false);
  EXPECT_EQ(records->employee("101")->name, "علی رضایی");  // the name is stored all the same
  EXPECT_EQ(*book.correct(1403, {"101", "علی رضایی", ""}, group10("60")), true);
  EXPECT_EQ(book.history("101")->size(), 2u);
  const auto refused = book.correct(1403, {"102", "x", "1234567890"}, group10());
  EXPECT_FALSE(refused);
  EXPECT_FALSE(records->employee("102"));
  EXPECT_FALSE(book.correct(1399, {"103", "x", ""}, group10()));
}

TEST_F(YearBookTest, NextYearCarriesTheComputedDecreesAndChangedBaseDataCorrect) {
  YearBook book(*records);
  ASSERT_TRUE(book.createYear(1403, k1403));
  ASSERT_TRUE(book.correct(1403, {"101", "a", ""}, group10()));
  InputTexts noGroup = group10();
  inputText(noGroup, Control::ComboBox2) = "-1";
  ASSERT_TRUE(book.correct(1403, {"102", "b", ""}, noGroup));  // stored as a failed decree
  EXPECT_FALSE(book.nextYear(1399, 1400, k1404));
  EXPECT_EQ(*book.nextYear(1403, 1404, k1404), 1);
  const auto d = records->currentDecree("101", 1404);
  ASSERT_TRUE(d);
  EXPECT_EQ(inputText(d->inputs, Control::EHGabl), "85500000");  // 950 × 90,000
  EXPECT_FALSE(records->currentDecree("102", 1404));
  EXPECT_EQ(*records->yearBase(1404), k1404);

  // The same base data change nothing; other ones correct every decree.
  EXPECT_EQ(*book.changeBase(1404, k1404), 0);
  EXPECT_EQ(*book.changeBase(1404, k1403), 1);
  EXPECT_EQ(records->currentDecree("101", 1404)->total,
            YearBook::recompute(k1403, *book.currentInputs(1404)).at(0).totalText);
  EXPECT_NE(records->currentDecree("101", 1404)->total, d->total);
  EXPECT_EQ(book.history("101")->size(), 3u);
  const auto again = YearBook::recompute(k1404, *book.currentInputs(1404));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].totalText, d->total);
}

TEST_F(YearBookTest, AFillingStoresNothingUntilCommitted) {
  YearBook book(*records);
  {
    auto filling = book.fill(1403, k1403);
    ASSERT_TRUE(filling);
    ASSERT_TRUE((*filling)->add("a", computeDecree("101", 1403, k1403, group10())));
  }
  EXPECT_TRUE(records->years().empty());
  auto filling = book.fill(1403, k1403);
  ASSERT_TRUE((*filling)->add("a", computeDecree("101", 1403, k1403, group10())));
  ASSERT_TRUE((*filling)->commit());
  EXPECT_EQ(records->currentCount(1403), 1);
  EXPECT_EQ(records->employee("101")->name, "a");
}

}  // namespace
}  // namespace vestara::store
