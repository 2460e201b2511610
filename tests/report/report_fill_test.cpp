// The report page's fill: which label shows which control or amount, in
// which form, and the refusals of the open-report press.
#include "report/report_fill.h"

#include <gtest/gtest.h>

#include <QString>

#include "report/report_page.h"
#include "calc/components.h"

namespace vestara::report {
namespace {

using calc::Control;

// Converts a UTF-8 literal for comparison with the Persian messages a FillOutcome carries.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Returns the label's text, or a "<no label …>" marker when the page has no label of that name, so
// a renamed label fails the comparison with a readable message instead of dereferencing null.
std::string label(const ReportPage& page, const char* name) {
  const Label* l = page.label(QString::fromLatin1(name));
  if (!l) return "<no label " + std::string(name) + ">";
  return l->text.toStdString();
}

// Every control the report reads holds a text of its own, so a label that
// reads the wrong control shows the wrong text.
calc::PlainControls knownCase() {
  calc::PlainControls c;
  // The surrounding blanks and tab must not reach the page: QRLabel17 expects the name trimmed.
  c.setText(Control::Edit1, "  علی محمدی\t");
  c.setText(Control::ComboBox3, "تامین اجتماعی");
  c.setText(Control::ComboBox2, "12");
  // Read as a number and regrouped: " 12345678 " comes out as "12,345,678 ریال" on QRLabel75.
  c.setText(Control::EHGabl, " 12345678 ");
  // The half rial rounds up: 1500000.5 shows as "1,500,001 ریال" on QRLabel76.
  c.setText(Control::EAGabl, "1500000.5");
  // Typed percentages appear as "% N" exactly as typed; Edit41 and Edit40 are rial amounts that
  // keep their ungrouped digits. Edit6 (20) and Edit10 (35) feed the same row, QRLabel85, one per
  // mode.
  const std::pair<Control, const char*> typed[] = {
      {Control::Edit26, "5"},  {Control::Edit34, "3"},  {Control::Edit12, "2"},
      {Control::Edit5, "25"},  {Control::Edit7, "100"}, {Control::Edit8, "0"},
      {Control::Edit28, "10"}, {Control::Edit27, "7"},  {Control::Edit6, "20"},
      {Control::Edit10, "35"}, {Control::Edit24, "22"}, {Control::Edit47, "8"},
      {Control::Edit44, "12"}, {Control::Edit31, "4"},  {Control::Edit29, "6"},
      {Control::Edit48, "9"},  {Control::Edit9, "3"},   {Control::Edit13, "15"},
      {Control::Edit41, "1500000"}, {Control::Edit40, "408600"},
  };
  for (auto [control, text] : typed) c.setText(control, text);
  // Panel amounts are already formatted and copied as they stand; each gets a distinct value so a
  // swapped source shows. Edit37 and Edit21 hold decoys (9,999 and 9,998), since their labels must
  // take Mantage and Tarmim from the amounts instead.
  const std::pair<Control, const char*> shown[] = {
      {Control::E1, "1,001"},       {Control::E2, "1,002"},      {Control::Edit56, "1,003"},
      {Control::E4, "1,004"},       {Control::EE5, "1,005"},     {Control::E6, "1,006"},
      {Control::E14, "1,007"},      {Control::E7, "1,008"},      {Control::EE8, "1,009"},
      {Control::EE9, "1,010"},      {Control::E12, "1,011"},     {Control::Edit16, "1,012"},
      {Control::Edit4, "1,013"},    {Control::Edit32, "1,014"},  {Control::Edit38, "1,015"},
      {Control::Edit18, "1,016"},   {Control::Edit45, "1,017"},  {Control::Edit20, "1,018"},
      {Control::Edit22, "1,019"},   {Control::Edit23, "1,020"},  {Control::Edit25, "1,021"},
      {Control::E11, "1,022"},      {Control::E10, "1,023"},     {Control::EMaskan, "1,024"},
      {Control::Edit37, "9,999"},   {Control::Edit21, "9,998"},
      {Control::E16, "1,234,567 ریال"},
  };
  for (auto [control, text] : shown) c.setText(control, text);
  // Ticked 11 and 13 against unticked 12 and 14 shows that each report box follows its own
  // control; CheckBox3 off gives the "not added" housing note.
  for (Control box : {Control::CheckBox11, Control::CheckBox13}) c.setChecked(box, true);
  for (Control box : {Control::CheckBox12, Control::CheckBox14, Control::CheckBox3}) c.setChecked(box, false);
  return c;
}

ReportAmounts knownAmounts() {
  // Amounts chosen for their rounding: 0 stays "0", 2000000.5 goes up to 2,000,001, 12345678.4
  // down to 12,345,678, 1851.75 to 1,852, and -2.5 to "-3", away from zero.
  ReportAmounts a;
  a.Aele = 0;
  a.Olad = 2000000.5;
  a.Khas = 12345678.4;
  a.Mantage = 1851.75;
  a.M26 = -2.5;
  a.Tarmim = 270000000;
  a.Tah2 = 7;
  return a;
}

// One label name and the exact text it must hold after the fill.
struct Expected {
  const char* label;
  const char* text;
};

TEST(ReportFill, EveryLabelShowsItsSourceInItsForm) {
  const Expected common[] = {
      {"QRLabel17", "علی محمدی"},
      {"QRLabel15", "تامین اجتماعی"},
      {"QRLabel74", "12"},
      {"QRLabel75", "12,345,678 ریال"},
      {"QRLabel76", "1,500,001 ریال"},
      {"QRLabel77", "% 5"},
      {"QRLabel78", "% 3"},
      {"QRLabel79", "2"},
      {"QRLabel80", "% 25"},
      {"QRLabel81", "% 100"},
      {"QRLabel82", "% 0"},
      {"QRLabel83", "% 10"},
      {"QRLabel84", "% 7"},
      {"QRLabel86", "% 22"},
      {"QRLabel87", "% 8"},
      {"QRLabel88", "% 12"},
      {"QRLabel89", "% 4"},
      {"QRLabel90", "% 6"},
      {"QRLabel91", "% 9"},
      {"QRLabel92", "3"},
      {"QRLabel8", "% 15"},
      {"QRLabel13", "مبلغ حق مسکن به مجموع حکم اضافه نشده است"},
      {"QRLabel16", "12,345,678 ریال"},
      {"QRLabel93", "1,001 ریال"},
      {"QRLabel94", "1,002 ریال"},
      {"QRLabel129", "1,003 ریال"},
      {"QRLabel96", "1,004 ریال"},
      {"QRLabel104", "1,005 ریال"},
      {"QRLabel5", "1,006 ریال"},
      {"QRLabel7", "1,007 ریال"},
      {"QRLabel103", "1,008 ریال"},
      {"QRLabel105", "1,009 ریال"},
      {"QRLabel109", "1,010 ریال"},
      {"QRLabel101", "0 ریال"},
      {"QRLabel102", "2,000,001 ریال"},
      {"QRLabel107", "1,011 ریال"},
      {"QRLabel118", "7 ریال"},
      {"QRLabel106", "1,012 ریال"},
      {"QRLabel113", "1,013 ریال"},
      {"QRLabel111", "1,014 ریال"},
      {"QRLabel115", "1,015 ریال"},
      {"QRLabel71", "1,852 ریال"},  // from the state, not the panel's Edit37
      {"QRLabel108", "1,016 ریال"},
      {"QRLabel114", "1,017 ریال"},
      {"QRLabel97", "1,018 ریال"},
      {"QRLabel98", "1,019 ریال"},
      {"QRLabel99", "1,020 ریال"},
      {"QRLabel100", "1,021 ریال"},
      {"QRLabel112", "1500000 ریال"},  // typed amounts keep their digits
      {"QRLabel18", "408600 ریال"},
      {"QRLabel67", "1,022 ریال"},
      {"QRLabel69", "1,023 ریال"},
      {"QRLabel116", "-3 ریال"},
      {"QRLabel95", "270,000,000 ریال"},  // from the state, not the panel's Edit21
      {"QRLabel12", "1,024 ریال"},
      {"QRLabel73", "1,234,567 ریال"},
  };
  // The mode decides which control fills row 12 and which captions the page carries.
  struct Mode {
    bool mokhases;
    const char* row12;
  } const modes[] = {{false, "% 20"}, {true, "% 35"}};
  for (const Mode& mode : modes) {
    calc::PlainControls c = knownCase();
    c.setChecked(Control::RadioButton2, mode.mokhases);
    ReportPage page;
    // Captions are set before filling; the fill itself is expected to leave them as set.
    page.setModeCaptions(ModeCaptions::forMode(mode.mokhases));
    const FillOutcome outcome = fillPage(page, c, knownAmounts());
    // A refused fill leaves labels at their placeholders, so checking them would only bury the
    // reason.
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    for (const Expected& e : common) EXPECT_EQ(label(page, e.label), e.text) << e.label;
    // Khas mode shows Edit6's 20, mokhases mode Edit10's 35.
    EXPECT_EQ(label(page, "QRLabel85"), mode.row12) << "mokhases " << mode.mokhases;
    EXPECT_EQ(label(page, "QRLabel31"),
              mode.mokhases ? "درصد فوق العاده مخصوص:" : "درصد فوق العاده خاص:");
    EXPECT_EQ(label(page, "QRLabel57"), mode.mokhases ? "فوق العاده مخصوص:" : "فوق العاده خاص:");
    // The box's tick follows its check box.
    EXPECT_TRUE(page.checkBox(u"QRPCheckBox1")->checked);
    EXPECT_FALSE(page.checkBox(u"QRPCheckBox2")->checked);
    EXPECT_TRUE(page.checkBox(u"QRPCheckBox3")->checked);
    EXPECT_FALSE(page.checkBox(u"QRPCheckBox4")->checked);
  }
}

TEST(ReportFill, HousingNoteAndTicksFollowTheirBoxes) {
  calc::PlainControls c = knownCase();
  // Turning CheckBox3 on switches the housing note to "added"; 11 off and 12 to 14 on invert the
  // ticks from knownCase.
  c.setChecked(Control::CheckBox3, true);
  for (Control box : {Control::CheckBox11, Control::CheckBox12, Control::CheckBox13, Control::CheckBox14}) {
    c.setChecked(box, box != Control::CheckBox11);
  }
  ReportPage page;
  ASSERT_TRUE(fillPage(page, c, knownAmounts()).ok());
  EXPECT_EQ(label(page, "QRLabel13"), "مبلغ حق مسکن به مجموع حکم اضافه شده است");
  EXPECT_FALSE(page.checkBox(u"QRPCheckBox1")->checked);
  EXPECT_TRUE(page.checkBox(u"QRPCheckBox2")->checked);
  EXPECT_TRUE(page.checkBox(u"QRPCheckBox4")->checked);
}

TEST(ReportFill, ModeCaptionsKeepTheirLeftEdges) {
  // A fresh page carries the khas captions and their designed positions.
  ReportPage page;  // as designed: the "خاص" captions
  EXPECT_EQ(label(page, "QRLabel31"), "درصد فوق العاده خاص:");
  EXPECT_NEAR(page.label(u"QRLabel31")->x, 154.3, 0.05);
  EXPECT_NEAR(page.label(u"QRLabel57")->x, 63.8, 0.05);
  EXPECT_EQ(page.label(u"QRLabel31")->anchor, Anchor::Left);
  page.setModeCaptions(ModeCaptions::forMode(true));
  // Switching to mokhases moves QRLabel31's x from 154.3 to 150.0 and QRLabel57's from 63.8 to
  // 67.5.
  EXPECT_NEAR(page.label(u"QRLabel31")->x, 150.0, 0.05);
  EXPECT_NEAR(page.label(u"QRLabel57")->x, 67.5, 0.05);
  // The row's value box ends clear of the longer caption.
  EXPECT_LT(page.label(u"QRLabel85")->x, page.label(u"QRLabel31")->x);
}

TEST(ReportFill, RefusesWhileTheTotalIsBlankAndWritesNothing) {
  // Empty, blank-only and line-break-only totals all count as no result.
  for (const char* total : {"", " \t ", "\r\n"}) {
    calc::PlainControls c = knownCase();
    c.setText(Control::E16, total);
    ReportPage page;
    const FillOutcome outcome = fillPage(page, c, knownAmounts());
    EXPECT_EQ(outcome.status, FillOutcome::Status::NoResults);
    EXPECT_EQ(outcome.message,
              q("ابتدا از بالای فرم اطلاعات ورودی را وارد کرده و روی دکمه ی \"محاسبه\" کلیک کنید"));
    // A placeholder label's text is its own name, which shows that nothing was written.
    EXPECT_EQ(label(page, "QRLabel17"), "QRLabel17");  // still the placeholder
  }
}

TEST(ReportFill, AnUnconvertibleTypedAmountStopsTheFillAfterTheHeaderLabels) {
  // Each case names the control to spoil, the expected conversion message, and the first label the
  // fill must not have reached.
  struct Case {
    Control control;
    const char* text;
    const char* message;
    const char* firstUnwritten;
  } const cases[] = {
      {Control::EHGabl, "", "'' is not a valid floating point value", "QRLabel75"},
      {Control::EHGabl, " 12,345 ", "'12,345' is not a valid floating point value", "QRLabel75"},
      {Control::EAGabl, "abc", "'abc' is not a valid floating point value", "QRLabel76"},
  };
  for (const Case& k : cases) {
    calc::PlainControls c = knownCase();
    c.setText(k.control, k.text);
    ReportPage page;
    const FillOutcome outcome = fillPage(page, c, knownAmounts());
    EXPECT_EQ(outcome.status, FillOutcome::Status::Conversion) << k.text;
    EXPECT_EQ(outcome.message.toStdString(), k.message);
    // Name, housing note and group are written first and keep their texts.
    EXPECT_EQ(label(page, "QRLabel17"), "علی محمدی");
    EXPECT_EQ(label(page, "QRLabel13"), "مبلغ حق مسکن به مجموع حکم اضافه نشده است");
    EXPECT_EQ(label(page, "QRLabel74"), "12");
    // The failed value's own label and the total, QRLabel73, keep their placeholders, so the fill
    // stops at the failure rather than skipping it.
    EXPECT_EQ(label(page, k.firstUnwritten), k.firstUnwritten);
    EXPECT_EQ(label(page, "QRLabel73"), "QRLabel73");
  }
}

TEST(ReportFill, ValueForms) {
  // percentText trims the typed text and keeps its digits, trailing zeros included.
  EXPECT_EQ(percentText("25").toStdString(), "% 25");
  EXPECT_EQ(percentText(" 0 ").toStdString(), "% 0");
  EXPECT_EQ(percentText("12.50").toStdString(), "% 12.50");  // as typed: no rounding
  // rialText adds the unit without grouping, while amountRialText rounds half up and groups by
  // thousands: 1234566.5 becomes "1,234,567 ریال".
  EXPECT_EQ(rialText("1500000").toStdString(), "1500000 ریال");
  EXPECT_EQ(amountRialText(12345678).toStdString(), "12,345,678 ریال");
  EXPECT_EQ(amountRialText(0).toStdString(), "0 ریال");
  EXPECT_EQ(amountRialText(1234566.5).toStdString(), "1,234,567 ریال");
  // plainText drops the control character and the outer blanks but keeps the single inner space.
  EXPECT_EQ(plainText("\x01 x y \t\r\n").toStdString(), "x y");
}

// An amount the results panel does not show is named everywhere by its
// caption on the report, without the trailing ":".
TEST(ReportPage, ComponentsThePanelDoesNotShowAreNamedByTheReportsCaption) {
  const ReportPage page;
  // Caption labels are named "<value label>.caption"; a missing one yields "none", which can never
  // match a component's words.
  auto captionOf = [&](const char* value) {
    const QString name = QString::fromLatin1(value) + QStringLiteral(".caption");
    for (const Label& l : page.labels()) {
      if (l.name == name) return l.text;
    }
    return QStringLiteral("none");
  };
  const struct {
    const char* component;
    const char* value;  // its value label on the report
  } shownOnlyThere[] = {
      {"Tah2", "QRLabel118"}, {"M26", "QRLabel116"}, {"Aele", "QRLabel101"},
      {"Olad", "QRLabel102"}, {"Khas", "QRLabel16"},
  };
  for (const auto& row : shownOnlyThere) {
    // Each listed component must exist, have no results-panel box, and carry words equal to its
    // report caption.
    const calc::Component* c = calc::component(row.component);
    ASSERT_NE(c, nullptr) << row.component;
    EXPECT_FALSE(c->box.has_value()) << row.component;
    QString caption = captionOf(row.value).trimmed();
    while (caption.endsWith(u':')) caption = caption.chopped(1).trimmed();
    EXPECT_EQ(QString::fromUtf8(c->words), caption) << row.component;
  }
}

TEST(ReportPage, BandsFillThePageBetweenTheMargins) {
  double total = 0;
  for (const BandSpec& b : kBands) total += b.height;
  // 25.1 + 243.7 + 7.9: within the 277 mm between the margins, so the
  // report is always exactly one page.
  EXPECT_NEAR(total, 276.7, 1e-9);
  // The bands must fit the paper height less the top and bottom margins.
  EXPECT_LE(total, kPaperHeight - 2 * kMargin);
  // The detail band starts at the header's 25.1 mm, and the footer at 25.1 + 243.7 = 268.8 mm.
  EXPECT_NEAR(bandTop(Band::Detail), 25.1, 1e-9);
  EXPECT_NEAR(bandTop(Band::Footer), 268.8, 1e-9);
}

}  // namespace
}  // namespace vestara::report
