/*
 * Holds the one table that describes every control the engine touches and answers lookups from it.
 * The same table also gives PlainControls its starting state. Four constexpr helpers build the
 * rows of each family of control and fix the fields that family never varies. A compile-time check
 * ties each row's position to its enumerator, so lookup by Control is a plain array index, while
 * lookup by name scans the rows. PlainControls reads the opening column once in its constructor,
 * and its base-data save only records the lines or returns a preset failure.
 */
#include "controls.h"

#include <algorithm>

namespace vestara::calc {
namespace {

using C = Control;
using K = ControlKind;
using F = KeyFilter;
using T = ClearsTotal;

// Base-data boxes open empty and never blank the total, so only the filter and the length limit
// vary between them.
constexpr ControlInfo base(C c, std::string_view name, F filter, int maxLength,
                           std::string_view caption, std::string_view meaning) {
  return {c, name, K::BaseDataEdit, filter, maxLength, "", T::No, caption, meaning};
}
// The opening text is what PlainControls starts with, for example "20" for Edit6 and "" for the
// previous decree's amounts.
constexpr ControlInfo input(C c, std::string_view name, F filter, int maxLength,
                            std::string_view opening, T clears, std::string_view caption,
                            std::string_view meaning) {
  return {c, name, K::InputEdit, filter, maxLength, opening, clears, caption, meaning};
}
// The tick is carried as the opening text "1" or "0", which the PlainControls constructor compares
// with "1". Filter Any and length 0 are fixed because a check box takes no typing.
constexpr ControlInfo check(C c, std::string_view name, bool ticked, T clears,
                            std::string_view caption, std::string_view meaning) {
  return {c, name, K::CheckBox, F::Any, 0, ticked ? "1" : "0", clears, caption, meaning};
}
// Results open as "0" and never blank the total. E16 is written out in full because it opens as ""
// instead.
constexpr ControlInfo result(C c, std::string_view name, std::string_view caption,
                             std::string_view meaning) {
  return {c, name, K::Result, F::Any, 0, "0", T::No, caption, meaning};
}

// The combos, the radio, the name box and E16 are spelled out because no helper gives their kind
// or opening.
constexpr std::array<ControlInfo, kControlCount> kTable = {{
    base(C::Edit11, "Edit11", F::Digits, 0, "ضریب سال جدید", "year coefficient"),
    base(C::Edit19, "Edit19", F::Decimal, 3, "درصد افزایش حقوق در سال جدید",
         "yearly salary rise, percent"),
    base(C::Edit14, "Edit14", F::Digits, 0, "کمترین حقوق اعلامی در سال جدید",
         "minimum declared salary, rials"),
    base(C::Edit15, "Edit15", F::Any, 0, "کمترین حقوق موثر در سال جدید",
         "minimum effective salary, rials"),
    base(C::Edit17, "Edit17", F::Digits, 0, "حداقل حقوق و مزایا در سال جدید",
         "minimum salary and benefits, rials"),
    base(C::EAele, "EAele", F::Decimal, 0, "مبلغ حق عائله مندی در سال جدید",
         "family allowance, rials"),
    base(C::EOlad, "EOlad", F::Decimal, 0, "مبلغ حق اولاد در سال جدید",
         "allowance per child, rials"),

    {C::ComboBox2, "ComboBox2", K::Combo, F::Any, 0, "", T::No, " گروه مستخدم:",
     "salary group, 1 to 20"},
    input(C::EHGabl, "EHGabl", F::Decimal, 10, "", T::No, "حقوق مبنای حکم قبلی:",
          "previous decree's base salary, rials"),
    input(C::EAGabl, "EAGabl", F::Decimal, 10, "", T::No, "افزایش سنواتی حکم قبلی:",
          "previous decree's seniority increase, rials"),
    input(C::Edit26, "Edit26", F::Digits, 2, "", T::Change, "درصد افزایش سنواتی :",
          "seniority increase, percent"),
    input(C::Edit5, "Edit5", F::Decimal, 0, "", T::Change, "درصد فوق العاده شغل:",
          "job allowance, percent"),
    input(C::Edit7, "Edit7", F::Decimal, 0, "", T::Change, "درصد فوق العاده جذب :",
          "attraction allowance, percent"),
    {C::ComboBox3, "ComboBox3", K::Combo, F::Any, 0, "", T::Change, "نوع بیمه:",
     "insurance fund: 0 retirement fund, 1 social security"},
    input(C::Edit13, "Edit13", F::Decimal, 0, "0", T::Change, "درصد فوق العاده جذب قضایی:",
          "judicial share of the attraction allowance, percent"),
    input(C::Edit8, "Edit8", F::Any, 0, "0", T::Change, "درصد فوق العاده ویژه:",
          "special allowance, percent"),
    input(C::Edit44, "Edit44", F::Decimal, 0, "0", T::Change, "درصد فوق العاده برجستگی:",
          "prominence allowance, percent"),
    input(C::Edit6, "Edit6", F::Decimal, 0, "20", T::Change, "درصد فوق العاده خاص:",
          "\"khas\" allowance, percent (held at 0 in the \"makhsus\" mode)"),
    input(C::Edit10, "Edit10", F::Decimal, 0, "0", T::Change, "درصد فوق العاده مخصوص:",
          "\"makhsus\" allowance, percent (held at 0 in the \"khas\" mode)"),
    input(C::Edit12, "Edit12", F::Decimal, 0, "0", T::Change, "تعداد گروه های تشویقی:",
          "number of incentive groups"),
    input(C::Edit27, "Edit27", F::Decimal, 0, "0", T::Change, "درصد محرومیت از تسهیلات زندگی:",
          "deprivation of living facilities, percent"),
    input(C::Edit28, "Edit28", F::Any, 0, "0", T::Change, "درصد فوق العاده بدی آب و هوا:",
          "bad-climate allowance, percent"),
    input(C::Edit29, "Edit29", F::Decimal, 0, "0", T::Change, "درصد فوق العاده نوبت کاری:",
          "shift-work allowance, percent"),
    input(C::Edit31, "Edit31", F::Decimal, 0, "0", T::Change, "درصد فوق العاده سختی کار:",
          "hardship allowance, percent"),
    input(C::Edit24, "Edit24", F::Decimal, 0, "0", T::Change,
          "درصد فوق العاده مناطق عملیاتی (20% یا 25%) :", "operational-areas allowance, percent"),
    input(C::Edit47, "Edit47", F::Decimal, 0, "0", T::Change, "درصد فوق العاده منطقه محروم:",
          "deprived-region allowance, percent"),
    input(C::Edit48, "Edit48", F::Decimal, 0, "0", T::Change, "درصد فوق العاده كار با اشعه:",
          "radiation-work allowance, percent"),
    input(C::Edit2, "Edit2", F::Decimal, 0, "0", T::No,
          " تفاوت جزء 1 بند الف تبصره 12               :",
          "note-12 clause 1(a) difference, rials"),
    input(C::Edit3, "Edit3", F::Decimal, 0, "0", T::No, "تفاوت بند (ی) تبصره 12               :",
          "note-12 clause (y) difference, rials"),
    input(C::Edit9, "Edit9", F::Decimal, 1, "0", T::Change, "تعداد فرزند :", "number of children"),
    input(C::Edit34, "Edit34", F::Decimal, 3, "0", T::Click, "درصد افزايش سنواتي تشويقي حکم قبلی:",
          "previous decree's incentive seniority, percent"),
    input(C::Edit35, "Edit35", F::Decimal, 0, "0", T::Click, "مبلغ افزايش سنواتي تشويقی حکم قبلی:",
          "previous decree's incentive seniority amount, rials"),
    input(C::Edit40, "Edit40", F::Decimal, 0, "0", T::Click, "فوق العاده تعدیل:",
          "adjustment allowance, rials (set by its check box)"),
    input(C::Edit41, "Edit41", F::Decimal, 0, "0", T::Click, "مبلغ تفاوت تطبیق:",
          "adaptation difference, rials"),

    check(C::CheckBox1, "CheckBox1", true, T::No, "",
          "attraction and special allowances count in the article-6 sum (hidden, always ticked)"),
    check(C::CheckBox2, "CheckBox2", false, T::Change, "مشمول ماده 26", "article 26 applies"),
    check(C::CheckBox3, "CheckBox3", true, T::Change, "مبلغ حق مسکن به مجموع حکم اضافه شود",
          "housing allowance is added to the total"),
    check(C::CheckBox4, "CheckBox4", false, T::No, "فوق العاده تعدیل:",
          "adjustment allowance applies"),
    check(C::CheckBox5, "CheckBox5", true, T::Change, "فوق العاده جذب در تفاوت تشویقی لحاظ شود",
          "attraction allowance counts in the incentive-group difference"),
    check(C::CheckBox6, "CheckBox6", true, T::Change, "فوق العاده  ویژه  در تفاوت تشویقی لحاظ شود",
          "special allowance counts in the incentive-group difference"),
    check(C::CheckBox7, "CheckBox7", true, T::Change,
          "حق مسکن با احتساب کامل کسورات بازنشستگی محاسبه شود",
          "housing computed on the full retirement-deductible base"),
    check(C::CheckBox8, "CheckBox8", false, T::Change,
          "مناطق مرزی - مشمول محرومیت از تسهیلات زندگی 2",
          "border area: deprivation of living facilities doubled"),
    check(C::CheckBox11, "CheckBox11", false, T::Change, "مرد دارای همسر دائم یا زن سرپرست خانوار",
          "family allowance applies"),
    check(C::CheckBox12, "CheckBox12", false, T::Change, "مشمول افزایش سنواتی مضاعف",
          "seniority increase doubled"),
    check(C::CheckBox13, "CheckBox13", false, T::Change, "مشمول فوق العاده محل خدمت",
          "service-place allowance applies"),
    check(C::CheckBox14, "CheckBox14", false, T::Change, "مشمول فوق العاده ایثارگری",
          "devotion allowance applies"),
    {C::RadioButton2, "RadioButton2", K::Radio, F::Any, 0, "0", T::No, "درصد فوق العاده مخصوص:",
     "allowance mode: 1 \"makhsus\", 0 \"khas\""},

    {C::Edit1, "Edit1", K::NameEdit, F::Any, 0, "", T::No, "نام و نام خانوادگی پرسنل:",
     "employee's name"},

    result(C::E1, "E1", "حقوق مبنا:", "base salary"),
    result(C::E2, "E2", "افزایش سنواتی:", "seniority increase"),
    result(C::E4, "E4", "فوق العاده شغل:", "job allowance"),
    result(C::E6, "E6", "جذب جزء 1:", "attraction share of the clause 1(a) difference"),
    result(C::E7, "E7", "تفاوت حداقل دریافتی:", "minimum-receipt difference"),
    result(C::E10, "E10", "تفاوت بند (ی):", "clause (y) difference"),
    result(C::E11, "E11", "تفاوت جزء 1:", "clause 1(a) difference"),
    result(C::E12, "E12", "فوق العاده محرومیت از تسهیلات:",
           "deprivation-of-living-facilities allowance"),
    result(C::E14, "E14", "جذب بند (ی):", "attraction share of the clause (y) difference"),
    result(C::EE5, "EE5", "فوق العاده جذب:", "attraction allowance without its note-12 shares"),
    result(C::EE8, "EE8", "فوق العاده ویژه:", "special allowance"),
    result(C::EE9, "EE9", "فوق العاده خاص:", "\"khas\" or \"makhsus\" allowance, by mode"),
    result(C::EMaskan, "EMaskan", "حق مسکن:", "housing allowance"),
    result(C::Edit4, "Edit4", "تفاوت تطبیق جز 1:", "top-up to the minimum salary and benefits"),
    result(C::Edit16, "Edit16", "فوق العاده بدی آب و هوا:", "bad-climate allowance"),
    result(C::Edit18, "Edit18", "فوق العاده ایثارگری:", "devotion allowance"),
    result(C::Edit20, "Edit20", "فوق العاده سختی کار:", "hardship allowance"),
    result(C::Edit21, "Edit21", "ترمیم حقوق:", "salary repair"),
    result(C::Edit22, "Edit22", "فوق العاده نوبت کاری:", "shift-work allowance"),
    result(C::Edit23, "Edit23", "فوق العاده محل خدمت:", "service-place allowance"),
    result(C::Edit25, "Edit25", "فوق العاده كار با اشعه:", "radiation-work allowance"),
    result(C::Edit32, "Edit32", "تفاوت ناشی از گروه های تشویقی:", "incentive-group difference"),
    result(C::Edit37, "Edit37", "فوق العاده مناطق عملیاتی:", "operational-areas allowance"),
    result(C::Edit38, "Edit38", "فوق العاده برجستگی:", "prominence allowance"),
    result(C::Edit45, "Edit45", "فوق العاده منطقه محروم:", "deprived-region allowance"),
    result(C::Edit56, "Edit56", "افزایش سنواتی تشویقی:", "incentive seniority"),
    {C::E16, "E16", K::Result, F::Any, 0, "", T::No, "جمع کل حکم:", "decree total, rials"},
}};

// A table with too few rows leaves its trailing rows value-initialized with control Edit11, which
// is 0. Such a row fails this test at any index but 0, as does a row out of order.
constexpr bool rowsInEnumOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].control) != i) return false;
  }
  return true;
}
static_assert(rowsInEnumOrder(), "one row per control, in the order of Control");

}  // namespace

// The table has static storage, so the returned reference stays valid for the whole program.
const std::array<ControlInfo, kControlCount>& controlTable() { return kTable; }

// c must be a real control and not Count_, because the index is not checked.
const ControlInfo& controlInfo(Control c) { return kTable[static_cast<std::size_t>(c)]; }

std::string_view controlName(Control c) { return controlInfo(c).name; }

// Linear, case-sensitive search for an exact window name. An unknown name gives nullopt, and
// Count_ has no row, so it is never returned.
std::optional<Control> controlByName(std::string_view name) {
  const auto it = std::find_if(kTable.begin(), kTable.end(),
                               [&](const ControlInfo& row) { return row.name == name; });
  if (it == kTable.end()) return std::nullopt;
  return it->control;
}

ControlKind controlKind(Control c) { return controlInfo(c).kind; }

// The returned view points into the static table, so it outlives any call.
std::string_view captionWords(Control c) {
  std::string_view s = controlInfo(c).caption;
  // Spaces and colons are stripped in any mix at either end. Edit2's caption therefore loses both
  // its run of spaces and the colon after them, while Edit24's ends at ")".
  auto blank = [](char ch) { return ch == ' ' || ch == ':'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Only results are excluded, so the base-data boxes, the name box, the hidden CheckBox1 and the
// radio all count as settable.
bool isSettable(Control c) { return controlKind(c) != ControlKind::Result; }

// Texts start as empty strings and ticks as false. The loop then overwrites only what the opening
// column says for each kind.
PlainControls::PlainControls() {
  // Every slot, not only the combos', starts at -1; the loop below never writes selections.
  selection_.fill(-1);
  for (const ControlInfo& row : kTable) {
    const std::size_t i = index(row.control);
    switch (row.kind) {
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        // Only an exact "1" ticks. This starts CheckBox1, 3, 5, 6 and 7 ticked, and the other
        // boxes and RadioButton2 unticked.
        checks_[i] = row.opening == "1";
        break;
      case ControlKind::Combo:
        // A combo's opening "" is left out of texts_ because its state is the selection, which is
        // already -1.
        break;
      default:
        // Edits and results take their opening text, so results start at "0" and E16, the name box
        // and the base-data boxes start empty.
        texts_[i] = row.opening;
        break;
    }
  }
}

std::optional<std::string> PlainControls::saveBaseData(const BaseDataLines& lines) {
  // While a failure reason is set, it is returned and neither the saved lines nor the count
  // change.
  if (!saveFailure_.empty()) return saveFailure_;
  saved_ = lines;
  // saveCount therefore counts only successful saves, and savedLines holds the latest one.
  ++saves_;
  return std::nullopt;
}

}  // namespace vestara::calc
