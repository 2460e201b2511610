// The year book: corrections, next year, a changed base and a filling that
// is all or nothing.
#include "store/year_book.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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


TEST(RecordsFileMode, TheFileAndItsJournalAreTheOwnersAloneWhateverTheUmask) {
  tests::TempFolder folder("vestara-records-mode");
  const mode_t mask = ::umask(022);
  const auto modeOf = [](const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  {
    auto opened = Records::open(folder.dir / "v.db");
    ASSERT_TRUE(opened) << opened.reason();
    EXPECT_EQ(modeOf(folder.dir / "v.db"), 0600u);
    YearBook book(**opened);
    auto filling = book.fill(1403, k1403);
    ASSERT_TRUE(filling);
    ASSERT_TRUE((*filling)->add("a", computeDecree("101", 1403, k1403, group10())));
    // The open transaction's journal holds the pages it changes.
    ASSERT_TRUE(std::filesystem::exists(folder.dir / "v.db-journal"));
    EXPECT_EQ(modeOf(folder.dir / "v.db-journal"), 0600u);
    ASSERT_TRUE((*filling)->commit());
  }
  // A file that is there keeps its own mode.
  ASSERT_EQ(::chmod((folder.dir / "v.db").c_str(), 0640), 0);
  ASSERT_TRUE(Records::open(folder.dir / "v.db"));
  EXPECT_EQ(modeOf(folder.dir / "v.db"), 0640u);
  ::umask(mask);
}

// Group 10 (base number 950), previous base salary 72,000,000, previous
// seniority increase 11,000,000, 5 %, incentive 3 % on 100,000.
InputTexts withIncentive() {
  InputTexts in = group10();
  inputText(in, Control::Edit34) = "3";
  inputText(in, Control::Edit35) = "100000";
  return in;
}

TEST_F(YearBookTest, TheIncentiveIsCountedOnceAndACorrectionCarriesForward) {
  YearBook book(*records);
  ASSERT_TRUE(book.createYear(1403, k1403));
  ASSERT_EQ(*book.addEmployee(1403, {"1001", "علی رضایی", ""}, withIncentive()), true);
  // 1403: Sanavat  = (72,000,000 + 11,000,000) × 5 / 100 + 11,000,000 = 15,150,000
  //       Sanavat2 = 100,000 + (100,000 + 72,000,000) × 3 / 100      =  2,263,000
  //       San      = 17,413,000
  const auto d1403 = records->currentDecree("1001", 1403);
  EXPECT_EQ(d1403->component("San"), 17413000);
  EXPECT_EQ(d1403->type, "annual");
  EXPECT_EQ(d1403->number, 1);

  ASSERT_EQ(*book.nextYear(1403, 1404, k1404), 1);
  // 1404: EHGabl 85,500,000 (950 × 90,000), EAGabl 17,413,000, Edit34 "0":
  //       San = (85,500,000 + 17,413,000) × 5 / 100 + 17,413,000 = 22,558,650
  //       (granting the incentive again would add 2,668,000 more).
  auto d1404 = records->currentDecree("1001", 1404);
  ASSERT_TRUE(d1404);
  EXPECT_EQ(inputText(d1404->inputs, Control::Edit34), "0");
  EXPECT_EQ(inputText(d1404->inputs, Control::Edit35), "0");
  EXPECT_EQ(inputText(d1404->inputs, Control::EAGabl), "17413000");
  EXPECT_EQ(d1404->component("San"), 22558650);
  EXPECT_EQ(d1404->type, "next-year");
  EXPECT_EQ(d1404->source, d1403->id);
  EXPECT_EQ(d1404->base, k1404);
  EXPECT_FALSE(records->currentDecrees(1404).at(0).stale);

  // 1403's seniority percent corrected from 5 to 6:
  //   San = 83,000,000 × 6 / 100 + 11,000,000 + 2,263,000 = 18,243,000;
  //   1404 still holds the old figures and is stale until carried.
  InputTexts six = withIncentive();
  inputText(six, Control::Edit26) = "6";
  const auto six1403 = book.correct(1403, {"1001", "علی رضایی", ""}, six, {"درصد سنوات اشتباه بود", "1403/02/01"});
  ASSERT_TRUE(six1403) << six1403.reason();
  EXPECT_TRUE(*six1403);
  const auto corrected = records->currentDecree("1001", 1403);
  EXPECT_EQ(corrected->component("San"), 18243000);
  EXPECT_EQ(corrected->type, "correction");
  EXPECT_EQ(corrected->number, 2);
  EXPECT_EQ(corrected->reason, "درصد سنوات اشتباه بود");
  EXPECT_EQ(corrected->effectiveDate, "1403/02/01");
  EXPECT_TRUE(records->currentDecrees(1404).at(0).stale);

  // Carried: EAGabl 18,243,000, 1404's own 5 %:
  //   San = (85,500,000 + 18,243,000) × 5 / 100 + 18,243,000 = 23,430,150
  const auto carried = book.carryForward(1404);
  ASSERT_TRUE(carried) << carried.reason();
  EXPECT_EQ(*carried, 1);
  d1404 = records->currentDecree("1001", 1404);
  EXPECT_EQ(d1404->component("San"), 23430150);
  EXPECT_EQ(d1404->type, "carried");
  EXPECT_EQ(d1404->number, 2);
  EXPECT_EQ(d1404->source, corrected->id);
  EXPECT_FALSE(records->currentDecrees(1404).at(0).stale);
  EXPECT_EQ(*book.carryForward(1404), 0);  // nothing stale
}

TEST_F(YearBookTest, YearsChangeOnlyOnPurpose) {
  YearBook book(*records);
  EXPECT_FALSE(book.createYear(1299, k1403));
  EXPECT_FALSE(book.createYear(-7, k1403));
  EXPECT_FALSE(book.fill(1500, k1403));
  EXPECT_TRUE(records->years().empty());
  ASSERT_TRUE(book.createYear(1403, k1403));
  ASSERT_TRUE(book.correct(1403, {"101", "a", ""}, group10()));
  InputTexts doubled = group10();
  inputText(doubled, Control::CheckBox12) = "1";
  ASSERT_TRUE(book.correct(1403, {"102", "b", ""}, doubled));

  // Only into the year after, and never over a year's decrees unless replacing.
  for (int to : {1403, 1402, 1405}) EXPECT_FALSE(book.nextYear(1403, to, k1404)) << to;
  EXPECT_TRUE(records->currentDecrees(1403).size() == 2 && records->years().size() == 1);
  ASSERT_EQ(*book.nextYear(1403, 1404, k1404), 2);
  const auto first = records->currentDecree("101", 1404);
  const auto refused = book.nextYear(1403, 1404, k1404);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.reason().find("1404"), std::string::npos);
  EXPECT_EQ(records->currentDecree("101", 1404)->id, first->id);
  ASSERT_EQ(*book.nextYear(1403, 1404, k1404, true), 2);
  EXPECT_EQ(records->currentDecree("101", 1404)->type, "next-year-again");
  EXPECT_EQ(records->currentDecree("101", 1404)->number, 3);  // after 101's and 102's first

  // A doubled seniority carried needs the clerk's look.
  const auto year = records->currentDecrees(1404);
  EXPECT_FALSE(year[0].review);
  EXPECT_TRUE(year[1].review);
  // The clerk confirms it: its amounts stay, the mark goes, once only.
  const auto unconfirmed = *records->currentDecree("102", 1404);
  EXPECT_FALSE(book.confirmReview("101", 1404));  // asks for nothing
  EXPECT_FALSE(book.confirmReview("999", 1404));
  EXPECT_FALSE(book.confirmReview("102", 1403));  // not carried
  ASSERT_TRUE(book.confirmReview("102", 1404));
  EXPECT_FALSE(book.confirmReview("102", 1404));  // confirmed already
  const auto confirmed = *records->currentDecree("102", 1404);
  EXPECT_EQ(confirmed.id, unconfirmed.id);
  EXPECT_EQ(confirmed.total, unconfirmed.total);
  EXPECT_EQ(confirmed.components, unconfirmed.components);
  EXPECT_FALSE(records->currentDecrees(1404)[1].review);

  // Other base data for a year with decrees: refused, or every decree rebased.
  EXPECT_FALSE(book.fill(1404, k1403));
  EXPECT_EQ(*records->yearBase(1404), k1404);
  calc::BaseDataLines spaced = k1404;
  spaced[0] = " 100000 ";
  EXPECT_TRUE(book.fill(1404, spaced));  // the same texts, trimmed
  {
    auto rebase = book.fill(1404, k1403, true);
    ASSERT_TRUE(rebase);
    EXPECT_EQ((*rebase)->rebased(), 2);
    ASSERT_TRUE((*rebase)->commit());
  }
  const auto rebased = records->currentDecree("101", 1404);
  EXPECT_EQ(rebased->type, "rebase");
  EXPECT_EQ(rebased->base, k1403);
  EXPECT_EQ(rebased->source, records->currentDecree("101", 1403)->id);  // the link kept
  // A decree made again is a decree of its own: it asks again.
  EXPECT_TRUE(records->currentDecrees(1404)[1].review);
  EXPECT_EQ(rebased->component("Mabna"), 950 * 90000);
}

TEST_F(YearBookTest, OnePersonPerNumberAndNothingDeleted) {
  YearBook book(*records);
  ASSERT_TRUE(book.createYear(1403, k1403));
  ASSERT_TRUE(book.addEmployee(1403, {"۱۰۰۱ ", "علی رضایی", ""}, group10()));
  EXPECT_EQ(records->employee("1001")->name, "علی رضایی");  // stored folded
  for (const char* same : {"1001", "۱۰۰۱", " 1001", "١٠٠١"}) {
    const auto refused = book.addEmployee(1403, {same, "مریم احمدی", ""}, group10("60"));
    ASSERT_FALSE(refused) << same;
    EXPECT_EQ(refused.reason(), "شماره پرسنلی 1001 از آنِ علی رضایی است");
  }
  EXPECT_EQ(book.history("1001")->size(), 1u);

  // A roster row under a number written otherwise updates the same person,
  // and the rename is listed.
  {
    auto filling = book.fill(1403, k1403);
    ASSERT_TRUE((*filling)->add("علی رضائی", computeDecree("۱۰۰۱", 1403, k1403, group10("60"))));
    ASSERT_EQ((*filling)->renames().size(), 1u);
    EXPECT_EQ((*filling)->renames()[0].number, "1001");
    EXPECT_EQ((*filling)->renames()[0].was, "علی رضایی");
    ASSERT_TRUE((*filling)->commit());
  }
  const auto history = *book.history("1001");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].name, "علی رضایی");  // each decree keeps its name
  EXPECT_EQ(history[1].name, "علی رضائی");
  EXPECT_EQ(history[1].type, "correction");

  // Leaving service keeps every decree and next year skips the employee.
  ASSERT_TRUE(book.correct(1403, {"1002", "b", ""}, group10()));
  EXPECT_FALSE(book.removeFromYear("1001", 1403));
  EXPECT_FALSE(book.leaveService("1001", 1403, "1403/12/30x"));
  ASSERT_TRUE(book.leaveService("1001", 1403, "۱۴۰۳/۱۲/۳۰"));
  EXPECT_EQ(records->leftService("1001", 1403), "1403/12/30");
  EXPECT_EQ(book.history("1001")->size(), 2u);
  EXPECT_EQ(*records->currentDecrees(1403).at(0).leftOn, "1403/12/30");
  ASSERT_EQ(*book.nextYear(1403, 1404, k1404), 1);
  EXPECT_FALSE(records->currentDecree("1001", 1404));
  ASSERT_TRUE(book.returnToService("1001", 1403));
  EXPECT_FALSE(records->leftService("1001", 1403));
  EXPECT_FALSE(book.returnToService("1001", 1403));

  // Only an employee with no decree goes outright.
  ASSERT_TRUE(records->putEmployee({"1003", "c", ""}));
  EXPECT_TRUE(book.removeFromYear("1003", 1403));
  EXPECT_FALSE(records->employee("1003"));

  // Restore: the first decree current again as a new decree, its figures unchanged.
  EXPECT_FALSE(book.restore(history[1].id));  // current already
  const auto restored = book.restore(history[0].id, "اصلاح اشتباه");
  ASSERT_TRUE(restored) << restored.reason();
  const auto now = records->currentDecree("1001", 1403);
  EXPECT_EQ(now->id, *restored);
  EXPECT_EQ(now->type, "restored");
  EXPECT_EQ(now->total, history[0].total);
  EXPECT_EQ(now->inputs, history[0].inputs);
  EXPECT_EQ(now->number, 4);  // 1001's two, 1002's, then this one: never reused
  EXPECT_EQ(now->reason, "اصلاح اشتباه");
  EXPECT_EQ(book.history("1001")->size(), 3u);
}

}  // namespace
}  // namespace vestara::store
