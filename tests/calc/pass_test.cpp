#include "calc/pass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/components.h"
#include "calc/results.h"
#include "calc/trace.h"

namespace vestara::calc {
namespace {

using C = Control;

// The window after a clerk typed the base data and the required decree
// inputs: year coefficient 100, group 10, previous decree 4,000,000 + 600,000.
struct Desk {
  Desk() {
    set(C::Edit11, "100");
    set(C::Edit19, "18");
    set(C::Edit14, "5000000");
    set(C::Edit15, "6000000");
    set(C::Edit17, "8000000");
    set(C::EAele, "500000");
    set(C::EOlad, "300000");
    form.select(C::ComboBox2, 9);  // group 10
    set(C::EHGabl, "4000000");
    set(C::EAGabl, "600000");
    set(C::Edit26, "5");
    set(C::Edit5, "50");
    set(C::Edit7, "100");
    form.select(C::ComboBox3, 0);
  }

  void set(C c, const char* text) { form.setText(c, text); }
  Outcome press() { return runPass(s, form); }
  Outcome pressOk() {
    const Outcome o = press();
    EXPECT_TRUE(o.ok()) << o.message;
    return o;
  }

  PlainControls form;
  State s;
};

class PassTest : public ::testing::Test, public Desk {};

struct RequiredCase {
  C control;
  const char* message;
};

const RequiredCase kRequired[] = {
    {C::Edit11, "ضریب سال جدید را وارد کنید"},
    {C::Edit19, "درصد افزایش حقوق سال جدید را وارد کنید"},
    {C::Edit14, "کمترین حقوق اعلامی سال جدید را وارد کنید"},
    {C::Edit15, "کمترین حقوق موثر در سال جدید را وارد کنید"},
    {C::Edit17, "حداقل حقوق و مزایا در سال جدید را وارد کنید"},
    {C::EAele, "مبلغ حق عائله مندی در سال جدید را وارد کنید"},
    {C::EOlad, "مبلغ حق اولاد در سال جدید را وارد کنید"},
    {C::ComboBox2, "گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید"},
    {C::Edit5, "درصد فوق العاده شغل سال جدید را وارد کنید"},
    {C::Edit7, "درصد فوق العاده جذب را برای سال جدید وارد کنید"},
    {C::ComboBox3, "سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید"},
};

TEST_F(PassTest, RequiredInputsAreTestedInOrderAndTheFirstMissingOneIsReported) {
  for (std::size_t k = 0; k < std::size(kRequired); ++k) {
    Desk fresh;
    // Inputs from k on are missing (blanks count as missing); only k is reported.
    for (std::size_t later = k; later < std::size(kRequired); ++later) {
      const C c = kRequired[later].control;
      if (controlKind(c) == ControlKind::Combo) {
        fresh.form.select(c, -1);
      } else {
        fresh.form.setText(c, " \t ");
      }
    }
    fresh.form.setText(C::Edit28, "");
    fresh.form.setText(C::Edit1, "someone");
    const Outcome o = fresh.press();
    EXPECT_EQ(o.stop, Stop::Check) << k;
    EXPECT_EQ(o.message, kRequired[k].message) << k;
    EXPECT_EQ(o.focus, kRequired[k].control) << k;
    // Done: the name box emptied. Not done: fills, save, any computation.
    EXPECT_EQ(fresh.form.text(C::Edit1), "") << k;
    EXPECT_EQ(fresh.form.text(C::Edit28), "") << k;
    EXPECT_EQ(fresh.form.saveCount(), 0) << k;
  }
}

TEST_F(PassTest, AFailedTestLeavesResetFieldsAtZeroAndKeepsTheBaseData) {
  pressOk();
  ASSERT_NE(s.Koll, 0);
  set(C::Edit5, "");
  EXPECT_EQ(press().stop, Stop::Check);
  EXPECT_EQ(s.Koll, 0);
  EXPECT_EQ(s.Mabna, 0);
  EXPECT_EQ(s.GM, 0);
  EXPECT_EQ(s.P1, 100);
  EXPECT_EQ(s.P5, 8000000);
}

TEST_F(PassTest, EmptyOptionalBoxesAreFilledWithZeroAndTheRestKeptAsTyped) {
  const C filled[] = {C::Edit28, C::Edit24, C::Edit47, C::Edit48, C::Edit44, C::Edit31, C::Edit29,
                      C::Edit13, C::Edit34, C::Edit35, C::Edit40, C::Edit41, C::Edit12, C::Edit10,
                      C::Edit27, C::Edit8,  C::Edit9,  C::Edit2,  C::Edit3,  C::Edit6};
  for (C c : filled) set(c, "");
  set(C::Edit13, "  ");
  set(C::Edit6, " 20 ");
  pressOk();
  for (C c : filled) {
    if (c == C::Edit6) continue;
    EXPECT_EQ(form.text(c), "0") << controlName(c);
  }
  EXPECT_EQ(form.text(C::Edit6), " 20 ");
  // Not tested, not filled.
  EXPECT_EQ(form.text(C::EHGabl), "4000000");
}

TEST_F(PassTest, SavesTheTrimmedBaseDataOnceTheBaseDataConvert) {
  set(C::Edit11, " 100\t");
  pressOk();
  ASSERT_EQ(form.saveCount(), 1);
  const BaseDataLines expected = {"100", "18", "5000000", "6000000", "8000000", "500000", "300000"};
  EXPECT_EQ(form.savedLines(), expected);
  EXPECT_EQ(form.text(C::Edit11), " 100\t");  // the box keeps its text
}

TEST_F(PassTest, ConversionFailuresStopThePassWithTheirMessage) {
  struct Case {
    const char* name;
    C control;
    const char* text;
    const char* message;
    bool saved;
  } const cases[] = {
      {"thousands separators in a base amount", C::Edit14, "12,420,000",
       "'12,420,000' is not a valid floating point value", false},
      {"operational-areas percentage is checked before the save", C::Edit24, "x",
       "'x' is not a valid floating point value", false},
      {"letters in the unfiltered effective minimum", C::Edit15, "12a",
       "'12a' is not a valid floating point value", false},
      {"empty previous base salary", C::EHGabl, "", "'' is not a valid floating point value", true},
      {"empty seniority percentage quotes the text as typed", C::Edit26, "", "'' is not a valid floating point value",
       true},
      {"children as a decimal", C::Edit9, ".", "'.' is not a valid integer value", true},
      {"incentive groups with a trailing space", C::Edit12, "2 ", "'2 ' is not a valid integer value", true},
      {"family amount with two points", C::EOlad, "1.2.3", "'1.2.3' is not a valid floating point value",
       true},
      {"a huge number", C::Edit19, "1" /* replaced below */, nullptr, false},
  };
  for (const auto& c : cases) {
    Desk fresh;
    std::string text = c.text;
    std::string message = c.message ? c.message : "";
    if (c.message == nullptr) {
      text = std::string(400, '9');
      message = "'" + text + "' is not a valid floating point value";
    }
    fresh.form.setText(c.control, text);
    const Outcome o = fresh.press();
    EXPECT_EQ(o.stop, Stop::Conversion) << c.name;
    EXPECT_EQ(o.message, message) << c.name;
    EXPECT_EQ(fresh.form.saveCount(), c.saved ? 1 : 0) << c.name;
    EXPECT_EQ(fresh.s.Koll, 0) << c.name;
  }
}

TEST_F(PassTest, AMalformedProminenceStopsAfterSalaryAndJobAllowance) {
  set(C::Edit44, "1..2");
  const Outcome o = press();
  EXPECT_EQ(o.message, "'1..2' is not a valid floating point value");
  EXPECT_EQ(s.Hogug, 925000);
  EXPECT_EQ(s.Fsh, 47500);
  EXPECT_EQ(s.Barjastegi, 0);
  EXPECT_EQ(s.Fj, 0);
}

TEST_F(PassTest, AsTypedConversionsSkipSpacesButNotOtherBlanks) {
  set(C::Edit26, " 5 ");
  pressOk();
  EXPECT_EQ(s.DZ, 5);
  set(C::Edit26, "5\t");
  EXPECT_EQ(press().message, "'5\t' is not a valid floating point value");
  set(C::Edit26, "5");
  set(C::Edit12, " 2");
  pressOk();
  // Groups 8 and 10, each with job 50 % and attraction 100 %:
  // 3 × (95,000 − 81,000).
  EXPECT_EQ(s.TTashvigi, 42000);
}

TEST_F(PassTest, AFailedSaveComputesNothing) {
  form.failSavesWith("Cannot create file \"/x/info.ini\". Permission denied");
  const Outcome o = press();
  EXPECT_EQ(o.stop, Stop::Save);
  EXPECT_EQ(o.message, "Cannot create file \"/x/info.ini\". Permission denied");
  EXPECT_EQ(s.Mabna, 0);
  EXPECT_EQ(s.Koll, 0);
}

TEST_F(PassTest, BaseSalarySeniorityAndRepair) {
  pressOk();
  EXPECT_EQ(s.Mabna, 95000);  // base number 950 × 100
  EXPECT_EQ(s.Tarmim, 300000);
  EXPECT_EQ(s.Sanavat, 830000);  // 4,600,000 × 5 % + 600,000
  EXPECT_EQ(s.San, 830000);
  EXPECT_EQ(s.HP, 4000000);
  EXPECT_EQ(s.HG, 4600000);
  EXPECT_EQ(s.Tah2, 0);
  EXPECT_EQ(s.M26, 0);

  form.setChecked(C::CheckBox8, true);
  form.setChecked(C::CheckBox2, true);
  form.setChecked(C::CheckBox12, true);
  set(C::Edit34, "3");
  set(C::Edit35, "100000");
  pressOk();
  EXPECT_EQ(s.Tah2, 60000);
  EXPECT_EQ(s.M26, 19000);  // 20 % of 95,000
  EXPECT_EQ(s.Sanavat2, 223000);            // 100,000 + 4,100,000 × 3 %
  EXPECT_EQ(s.Sanavat, 1660000 + 223000);   // doubled first, incentive never doubled
}

TEST_F(PassTest, IncentiveSeniorityIsSkippedOnlyForTheTextZero) {
  set(C::Edit35, "100000");
  set(C::Edit34, "0");
  pressOk();
  EXPECT_EQ(s.Sanavat2, 0);
  set(C::Edit34, "0.0");
  pressOk();
  EXPECT_EQ(s.Sanavat2, 100000);
  set(C::Edit34, "0");
  set(C::Edit35, "junk");  // not converted when skipped
  pressOk();
}

TEST_F(PassTest, GroupTableValuesReachTheBaseSalary) {
  for (auto [group, base] : {std::pair{1, 400}, {6, 680}, {7, 740}, {20, 1650}}) {
    form.select(C::ComboBox2, group - 1);
    pressOk();
    EXPECT_EQ(s.Mabna, base * 100.0) << group;
  }
}

TEST_F(PassTest, IncentiveGroupDifferenceWorkedExample) {
  set(C::Edit12, "2");
  set(C::Edit44, "10");
  set(C::Edit8, "35");
  struct Case {
    bool attraction, special;
    double expected;
  } const cases[] = {{true, true, 60480}, {false, true, 30240}, {false, false, 22400}};
  for (const auto& c : cases) {
    form.setChecked(C::CheckBox5, c.attraction);
    form.setChecked(C::CheckBox6, c.special);
    pressOk();
    EXPECT_EQ(s.TTashvigi, c.expected) << c.attraction << c.special;
  }
  form.setChecked(C::CheckBox5, true);
  form.setChecked(C::CheckBox6, true);
  pressOk();
  EXPECT_EQ(s.M1, 349920);
  EXPECT_EQ(s.S1, 410400);
  EXPECT_EQ(s.C1, 95000);
  EXPECT_EQ(s.J, 304000);
  EXPECT_EQ(s.X, 14000);  // reused for the shift-work ceiling: 140 × 100
}

TEST_F(PassTest, NoIncentiveGroupsLeavesTheChainsAtZero) {
  set(C::Edit44, "junk");  // not read by the difference when there are no groups ...
  EXPECT_EQ(press().stop, Stop::Conversion);  // ... but by the prominence allowance
  EXPECT_EQ(s.TTashvigi, 0);
  for (double v : {s.S, s.Y, s.Z1, s.M, s.N, s.M2, s.M1, s.C1, s.K, s.V, s.J, s.S2, s.S1}) EXPECT_EQ(v, 0);
}

TEST_F(PassTest, IncentiveGroupsOutsideTheTableStopWithAMessage) {
  struct Case {
    int group;
    const char* count;
    bool ok;
    double difference;
  } const cases[] = {
      // Down to group 1: 3 × (base 500 − base 400) × 100, job 50 % and attraction 100 %.
      {3, "2", true, 30000},
      {3, "3", false, 0},    // group 0 does not exist
      {3, "-17", true, 0},   // up to group 20: the negative difference becomes 0
      {3, "-18", false, 0},  // group 21 does not exist
      {20, "2147483647", false, 0},
      {1, "-2147483648", false, 0},
  };
  for (const auto& c : cases) {
    form.select(C::ComboBox2, c.group - 1);
    set(C::Edit12, c.count);
    const Outcome o = press();
    if (c.ok) {
      EXPECT_TRUE(o.ok()) << c.count;
      EXPECT_EQ(s.TTashvigi, c.difference) << c.count;
      EXPECT_EQ(s.X, 14000) << c.count;  // the shift ceiling took it over
    } else {
      EXPECT_EQ(o.stop, Stop::Check) << c.count;
      EXPECT_EQ(o.message, kIncentiveRangeMessage);
      EXPECT_EQ(o.focus, C::Edit12);
      EXPECT_EQ(s.X, 0);
      EXPECT_EQ(s.Hogug, 0);
    }
  }
}

TEST_F(PassTest, JobProminenceAndMinimumReceiptDifference) {
  set(C::Edit44, "10");
  pressOk();
  EXPECT_EQ(s.Hogug, 830000 + 95000);
  EXPECT_EQ(s.Fsh, 47500);
  EXPECT_EQ(s.Barjastegi, 9500);
  // Shortfall to the declared minimum: 5,000,000 − (47,500 + 9,500 + 925,000).
  EXPECT_EQ(s.Th, 4018000);
  set(C::Edit14, "100");
  pressOk();
  EXPECT_EQ(s.Th, 0);
}

TEST_F(PassTest, JudicialShareAndNoteTwelveDifferences) {
  // Attraction base 5,019,000 = Fsh 47,500 + Hogug 925,000 + Th 4,027,500
  // (up to the declared minimum 5,000,000) + M26 19,000 (20 % of 95,000).
  form.setChecked(C::CheckBox2, true);
  set(C::Edit7, "0");
  set(C::Edit13, "10");
  set(C::Edit2, "1000");
  set(C::Edit3, "2000");
  pressOk();
  EXPECT_EQ(s.JG, 501900);  // 10 % of 5,019,000
  EXPECT_EQ(s.Fj, 501900);  // no attraction percentage: the judicial share alone
  EXPECT_EQ(s.X1, 0);
  EXPECT_EQ(s.TK, 0);
  // "خاص" 20 % of 5,523,900 = Hogug 925,000 + Fsh 47,500 + Fj 501,900
  // + Th 4,027,500 + M26 19,000 + the two differences 3,000 as typed.
  EXPECT_EQ(s.Makh, 1104780);

  set(C::Edit7, "50");
  pressOk();
  EXPECT_EQ(s.TK, 1000);  // 50 % of 2,000; the judicial 10 % does not apply
  EXPECT_EQ(s.X1, 500);   // 50 % of 1,000
  // Fj 3,012,900 = 50 % of 5,019,000 + JG 501,900 + TK 1,000 + X1 500.
  EXPECT_EQ(s.Fj, 3012900);
  const auto shown = shownResults(s, false);
  auto textOf = [&](C c) {
    for (const auto& v : shown)
      if (v.control == c) return v.text;
    return std::string("?");
  };
  EXPECT_EQ(textOf(C::E6), "500");
  EXPECT_EQ(textOf(C::E14), "1,000");
  // The attraction line leaves out the two shares that have lines of their own.
  EXPECT_EQ(textOf(C::EE5), "3,011,400");
}

TEST_F(PassTest, AllowanceModeReachesTheCalculationThroughThePercentages) {
  // Hogug 925,000 + Fsh 47,500 + Barjastegi 9,500 + Th 4,018,000 make the
  // declared minimum 5,000,000; attraction 100 % of it gives Fj 5,000,000.
  set(C::Edit44, "10");
  set(C::Edit6, "20");
  set(C::Edit10, "0");
  pressOk();
  EXPECT_EQ(s.FMA, 0);
  EXPECT_EQ(s.Makh, 2000000);  // 20 % of 5,000,000 + Fj 5,000,000
  set(C::Edit6, "0");
  set(C::Edit10, "30");
  pressOk();
  EXPECT_EQ(s.Makh, 0);
  // 30 % of Fj 5,000,000 + Fsh 47,500 + Barjastegi 9,500 + Hogug 925,000;
  // the minimum-receipt difference is not in its base.
  EXPECT_EQ(s.FMA, 1794600);
  set(C::Edit24, "25");
  pressOk();
  EXPECT_EQ(s.Mantage, 2500000);  // 25 % of 5,000,000 + Fj 5,000,000
}

TEST_F(PassTest, ConditionAllowances) {
  set(C::Edit11, "1000");
  form.select(C::ComboBox2, 0);  // Mabna 400,000; shift ceiling 140,000
  set(C::Edit29, "37.5");
  pressOk();
  EXPECT_EQ(s.Nobat, 140000);
  set(C::Edit29, "35");
  pressOk();
  EXPECT_EQ(s.Nobat, 140000);
  set(C::Edit29, "10");
  pressOk();
  EXPECT_EQ(s.Nobat, 40000);
  EXPECT_EQ(s.Isar, 0);
  EXPECT_EQ(s.Mahal, 0);
  EXPECT_EQ(s.Aele, 0);
  EXPECT_EQ(s.Olad, 0);

  form.setChecked(C::CheckBox14, true);
  form.setChecked(C::CheckBox13, true);
  form.setChecked(C::CheckBox11, true);
  set(C::Edit9, "3");
  set(C::Edit28, "10");
  set(C::Edit31, "20");
  set(C::Edit47, "5");
  set(C::Edit27, "15");
  set(C::Edit48, "10");
  pressOk();
  EXPECT_EQ(s.Isar, 1250000);  // a quarter of the declared minimum 5,000,000
  EXPECT_EQ(s.Mahal, 20000);
  EXPECT_EQ(s.Aele, 500000);
  EXPECT_EQ(s.Olad, 900000);
  EXPECT_EQ(s.AboHava, 40000);
  EXPECT_EQ(s.Sakhti, 80000);
  EXPECT_EQ(s.Mahrum, 20000);
  EXPECT_EQ(s.FM, 60000);
  // 10 % of Hogug 1,230,000 (400,000 + seniority 830,000) + Fsh 200,000.
  EXPECT_EQ(s.Ashae, 143000);

  // A pass with the box unticked after one with it ticked.
  form.setChecked(C::CheckBox11, false);
  pressOk();
  EXPECT_EQ(s.Aele, 0);
}

TEST_F(PassTest, MinimumTopUpAppliesBeforeHousing) {
  // The fixture's total 12,300,000 = Tarmim 300,000 + "خاص" 2,000,000
  // + Hogug 925,000 + Fsh 47,500 + Th 4,027,500 + Fj 5,000,000; its housing
  // 2,400,000 is 20 % of the same without Tarmim.
  form.setChecked(C::CheckBox3, false);
  struct Case {
    const char* minimum;
    double topUp, total;
  } const cases[] = {
      {"0", 0, 12300000},
      {"12300000", 0, 12300000},
      {"12301000", 1000, 12301000},
  };
  for (const auto& c : cases) {
    set(C::Edit17, c.minimum);
    pressOk();
    EXPECT_EQ(s.MMT, c.topUp) << c.minimum;
    EXPECT_EQ(s.Koll, c.total) << c.minimum;
    EXPECT_EQ(s.Maskan, 2400000) << c.minimum;  // computed, not added; the top-up is not in it
  }

  // Topped up to 12,301,000 first, then the housing on top.
  form.setChecked(C::CheckBox3, true);
  pressOk();
  EXPECT_EQ(s.MMT, 1000);
  EXPECT_EQ(s.Koll, 14701000);
}

// Every component of the total non-zero and different, so that a component
// missing from a sum, or one too many, shows.
TEST_F(PassTest, HousingBaseAndInsuranceFund) {
  form.setChecked(C::CheckBox2, true);   // M26 19,000: 20 % of 95,000
  form.setChecked(C::CheckBox8, true);   // Tah2 60,000
  form.setChecked(C::CheckBox11, true);  // Aele 500,000
  form.setChecked(C::CheckBox13, true);  // Mahal 4,750: 5 % of 95,000
  form.setChecked(C::CheckBox14, true);  // Isar 1,250,000: 25 % of 5,000,000
  set(C::Edit15, "13600000");
  set(C::Edit44, "10");  // Barjastegi 9,500
  set(C::Edit8, "35");
  set(C::Edit12, "2");   // TTashvigi 60,480 (job 50, prominence 10, attraction 100, special 35)
  set(C::Edit2, "1000");
  set(C::Edit3, "2000");
  set(C::Edit10, "10");
  set(C::Edit24, "20");
  set(C::Edit31, "40");  // Sakhti 38,000
  set(C::Edit41, "3000");
  set(C::Edit40, "4000");
  set(C::Edit29, "10");  // Nobat 9,500, under the ceiling 14,000
  set(C::Edit47, "6");   // Mahrum 5,700
  set(C::Edit48, "10");  // Ashae 98,200: 10 % of 925,000 + 47,500 + 9,500
  set(C::Edit9, "2");    // Olad 600,000
  set(C::Edit28, "8");   // AboHava 7,600
  set(C::Edit27, "15");  // FM 14,250
  pressOk();
  // Hogug 925,000 + Fsh 47,500 + Barjastegi 9,500 + Th 4,018,000 = 5,000,000.
  // Fj 5,022,000 = 100 % of (5,000,000 + M26 19,000) + TK 2,000 + X1 1,000.
  EXPECT_EQ(s.Fj, 5022000);
  // Fv 3,514,350 = 35 % of (5,000,000 + M26 19,000 + Fj 5,022,000 = 10,041,000).
  EXPECT_EQ(s.Fv, 3514350);
  EXPECT_EQ(s.FMA, 600400);       // 10 % of Fj 5,022,000 + 982,000
  EXPECT_EQ(s.Makh, 2008800);     // 20 % of 10,041,000 + the two differences 3,000
  EXPECT_EQ(s.Mantage, 2008200);  // 20 % of 10,041,000
  // 13,600,000 − (5,000,000 + Fv 3,514,350 + Fj 5,022,000).
  EXPECT_EQ(s.MTafavot, 63650);
  // Full housing base 19,708,280 = M26 19,000 + Mantage 2,008,200 + Makh 2,008,800
  // + 5,000,000 (Hogug, Fsh, Barjastegi, Th) + Fj 5,022,000 + Fv 3,514,350 + FMA 600,400
  // + TTashvigi 60,480 + Sakhti 38,000 + Tatbig 3,000 + Tadil 4,000 + Nobat 9,500
  // + Mahrum 5,700 + Isar 1,250,000 + Ashae 98,200 + TXX 1,000 + TKK 2,000
  // + MTafavot 63,650; housing is 20 % of it.
  EXPECT_EQ(s.Maskan, 3941656);
  // The total adds Tah2 60,000, Tarmim 300,000, Mahal 4,750, Aele 500,000,
  // Olad 600,000, AboHava 7,600 and FM 14,250 (1,486,600) to the housing base:
  // 21,194,880, then the housing 3,941,656.
  EXPECT_EQ(s.Koll, 25136536);

  // Social security: climate and living facilities join the base,
  // 20 % of 7,600 + 14,250 = 4,370 more housing and total.
  form.select(C::ComboBox3, 1);
  pressOk();
  EXPECT_EQ(s.Maskan, 3946026);
  EXPECT_EQ(s.Koll, 25140906);

  // The short base: Makh 2,008,800 + 5,000,000 + Fj 5,022,000 = 12,030,800.
  form.select(C::ComboBox3, 0);
  form.setChecked(C::CheckBox7, false);
  pressOk();
  EXPECT_EQ(s.Maskan, 2406160);
  form.select(C::ComboBox3, 1);
  pressOk();
  EXPECT_EQ(s.Maskan, 2410530);  // 4,370 more here too
}

TEST_F(PassTest, DifferenceAmountIsNeverNegative) {
  // Fj 5,000,000 (100 % of the declared minimum) and Fv 3,500,000 (35 % of
  // 5,000,000 + Fj) make Khas 8,500,000; with the declared minimum, 13,500,000.
  set(C::Edit8, "35");
  struct Case {
    const char* effectiveMinimum;
    double difference;
  } const cases[] = {
      {"6000000", 0},
      {"13500000", 0},
      {"13501000", 1000},
      {"100000000", 86500000},
  };
  for (const auto& c : cases) {
    set(C::Edit15, c.effectiveMinimum);
    pressOk();
    EXPECT_EQ(s.Khas, 8500000) << c.effectiveMinimum;
    EXPECT_EQ(s.MTafavot, c.difference) << c.effectiveMinimum;
  }
}

// A whole decree worked out by hand from the formulas: group 10, coefficient
// 90,000, two incentive groups, two children, the adjustment allowance.
// A whole decree with incentive groups, children and the adjustment allowance.
void typeWholeDecree(Desk& d) {
  d.set(C::Edit11, "90000");
  d.set(C::Edit14, "104000000");
  d.set(C::Edit15, "120000000");
  d.set(C::Edit17, "130000000");
  d.set(C::EAele, "9000000");
  d.set(C::EOlad, "9000000");
  d.set(C::EHGabl, "72000000");
  d.set(C::EAGabl, "11000000");
  d.set(C::Edit8, "35");
  d.set(C::Edit44, "10");
  d.set(C::Edit12, "2");
  d.set(C::Edit9, "2");
  d.set(C::Edit40, "408600");
  d.form.setChecked(C::CheckBox11, true);
}

TEST_F(PassTest, AWholeDecree) {
  typeWholeDecree(*this);
  pressOk();
  EXPECT_EQ(s.TTashvigi, 54432000);
  EXPECT_EQ(s.Fj, 151950000);
  EXPECT_EQ(s.Fv, 106365000);
  EXPECT_EQ(s.Makh, 60780000);
  EXPECT_EQ(s.Maskan, 105177120);
  EXPECT_EQ(s.Koll, 928062720);

  const auto shown = shownResults(s, false);
  ASSERT_EQ(shown.back().control, C::E16);
  EXPECT_EQ(shown.back().text, "928,062,720 ریال");
  for (const auto& v : shown) {
    if (v.control == C::Edit32) {
      EXPECT_EQ(v.text, "54,432,000");
      EXPECT_EQ(v.hint, "54432000");
    }
    if (v.control == C::E1) {
      EXPECT_FALSE(v.hint.has_value());
    }
  }

  // Same inputs, same results.
  const State first = s;
  pressOk();
  for (const auto& c : kComponents) EXPECT_EQ(s.*c.field, first.*c.field) << c.name;
}

// The worked lines of the same decree, checked by hand: 950 points of group
// 10 at 90,000; seniority 5 % of 72,000,000 + 11,000,000 plus the carried
// 11,000,000; the minimum-receipt difference below zero; housing 20 % of
// 525,885,600 added to the total.
TEST_F(PassTest, AWholeDecreeExplainsEveryAmountWithItsOwnNumbers) {
  typeWholeDecree(*this);
  Trace trace;
  ASSERT_TRUE(runPass(s, form, &trace).ok());

  auto linesOf = [&](std::string_view field) {
    std::vector<std::string> out;
    for (const Step& step : trace.steps())
      if (step.field == field) out.push_back(stepText(step));
    return out;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf("Tarmim"), Lines{"ترمیم حقوق = ضریب سال جدید × 3000 = 90,000 × 3000 = 270,000,000"});
  EXPECT_EQ(linesOf("Mabna"),
            Lines{"حقوق مبنا = عدد مبنای گروه مستخدم × ضریب سال جدید = 950 × 90,000 = 85,500,000"});
  EXPECT_EQ(linesOf("Sanavat").front(),
            "افزایش سنواتی = حقوق مبنا و افزایش سنواتی حکم قبلی × درصد افزایش سنواتی ÷ 100 + "
            "افزایش سنواتی حکم قبلی = 83,000,000 × 5 ÷ 100 + 11,000,000 = 15,150,000");
  EXPECT_EQ(linesOf("TTashvigi"),
            Lines{"تفاوت ناشی از گروه های تشویقی = جمع گروه مستخدم - جمع گروه پایین تر = "
                  "369,360,000 - 314,928,000 = 54,432,000"});
  EXPECT_EQ(linesOf("Th"),
            (Lines{"تفاوت حداقل دریافتی = کمترین حقوق اعلامی در سال جدید - (فوق العاده شغل + "
                   "فوق العاده برجستگی + حقوق) = 104,000,000 - (42,750,000 + 8,550,000 + "
                   "100,650,000) = -47,950,000",
                   "تفاوت حداقل دریافتی = 0؛ حاصل کمتر از صفر بود و صفر منظور شد"}));
  EXPECT_EQ(linesOf("Isar"),
            Lines{"فوق العاده ایثارگری = 0؛ «مشمول فوق العاده ایثارگری» زده نشده است"});
  EXPECT_EQ(linesOf("Olad"),
            Lines{"كمك هزينه اولاد = مبلغ حق اولاد در سال جدید × تعداد فرزند = 9,000,000 × 2 = 18,000,000"});
  EXPECT_EQ(linesOf("Maskan").back(),
            "حق مسکن = مبنای حق مسکن × درصد حق مسکن ÷ 100 = 525,885,600 × 20 ÷ 100 = 105,177,120");
  // The base is named as such where it is summed.
  EXPECT_EQ(linesOf("Maskan").front().rfind("مبنای حق مسکن = ", 0), 0u) << linesOf("Maskan").front();
  EXPECT_EQ(linesOf("MMT"), Lines{"تفاوت تطبیق جز 1 = 0؛ جمع از حداقل حقوق و مزایا کمتر نیست"});

  // The total: its 28 terms, then housing on top.
  const auto koll = linesOf("Koll");
  ASSERT_EQ(koll.size(), 2u);
  EXPECT_NE(koll[0].find("= 0 + 270,000,000 + 0 + 0 + 60,780,000 + 0 + 408,600 + 100,650,000 + "
                         "42,750,000 + 8,550,000 + 0 + 0 + 0 + 0 + 9,000,000 + 18,000,000 + 0 + "
                         "151,950,000 + 106,365,000 + 0 + 0 + 0 + 0 + 54,432,000 + 0 + 0 + 0 + 0 = "
                         "822,885,600"),
            std::string::npos)
      << koll[0];
  EXPECT_EQ(koll[1],
            "جمع کل حکم = جمع کل حکم + حق مسکن = 822,885,600 + 105,177,120 = 928,062,720؛ "
            "«مبلغ حق مسکن به مجموع حکم اضافه شود» زده شده است");
}

TEST_F(PassTest, ResultsPanelFollowsTheAllowanceMode) {
  set(C::Edit6, "0");
  set(C::Edit10, "30");
  pressOk();
  auto ee9 = [&](bool mokhases) {
    for (const auto& v : shownResults(s, mokhases))
      if (v.control == C::EE9) return v.text;
    return std::string();
  };
  EXPECT_EQ(ee9(true), "1,791,750");  // 30 % of Fj 5,000,000 + Fsh 47,500 + Hogug 925,000
  EXPECT_EQ(ee9(false), "0");
}

TEST_F(PassTest, AmountsBeyondADoubleStopWithoutLeavingInfinityInTheState) {
  set(C::Edit11, ("1" + std::string(306, '0')).c_str());
  const Outcome o = press();
  EXPECT_EQ(o.stop, Stop::Overflow);
  EXPECT_EQ(o.message, kOverflowMessage);
  for (const auto& c : kComponents) EXPECT_TRUE(std::isfinite(s.*c.field)) << c.name;
}

TEST_F(PassTest, TheNameBoxIsEmptiedByEveryPress) {
  set(C::Edit1, "علی");
  pressOk();
  EXPECT_EQ(form.text(C::Edit1), "");
  set(C::Edit1, "علی");
  set(C::EHGabl, "x");
  press();
  EXPECT_EQ(form.text(C::Edit1), "");
}

}  // namespace
}  // namespace vestara::calc
