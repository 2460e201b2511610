// The decree components: one row each, the only list of them.
//
// A row says what the component is called in the state (`Mabna`), where it
// lives there, its one Persian name, the decree group it is listed under,
// the result box of the main window's panel that shows it and how, and its
// place in the worked lines. Everything that lists components reads this
// table: the records' and the CSV's columns (in the table's order, which is
// therefore fixed), the worked lines, the panel's writing, the workbook's
// header and the component count.
//
// One Persian name for each component, on every surface: the caption beside
// its result box where the panel shows it (without the trailing ":"), else
// the decree report's caption, else a name of ours. A clerk who meets an
// amount in the panel, the worked lines and the workbook then reads the same
// words in all three.
//
// Adding a component: a field in `State`, a row here and, where it is shown,
// its box in the window and its row on the report.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "controls.h"
#include "state.h"

namespace vestara::calc {

/// The groups of the decree the worked lines list the components in.
enum class DecreeGroup : std::uint8_t { Salary, Job, Conditions, Family, Fixed, Total };

/// The group's heading in Persian.
constexpr std::string_view groupWords(DecreeGroup g) {
  switch (g) {
    case DecreeGroup::Salary: return "حقوق";
    case DecreeGroup::Job: return "فوق العاده های شغل، جذب و ویژه";
    case DecreeGroup::Conditions: return "فوق العاده های شرایط کار و محل خدمت";
    case DecreeGroup::Family: return "کمک هزینه های عائله مندی و اولاد";
    case DecreeGroup::Fixed: return "تفاوت ها، ماده 26 و ترمیم حقوق";
    case DecreeGroup::Total: return "جمع حکم، تفاوت تطبیق و حق مسکن";
  }
  return {};
}

/// How the panel writes a component into its box.
enum class Shown : std::uint8_t {
  No,             // the panel does not show it
  Amount,         // amount text
  AmountAndHint,  // amount text, and the exact value as the box's hint
  WithoutShares,  // the attraction allowance less its two note-12 shares (TK, X1),
                  // which have boxes of their own
  Total,          // the total text ("... ریال"), written last
};

/// Which allowance mode the box shows the component in (`EE9` shows the
/// "خاص" allowance or the "مخصوص" one).
enum class InMode : std::uint8_t { Either, Khas, Makhsus };

struct Component {
  const char* name;     // the state field's name: a column of the records and the CSV
  double State::*field;
  std::string_view words;  // its one Persian name
  DecreeGroup group;
  /// The component whose worked lines hold this one's steps: empty for
  /// itself. The seniority increase is worked out under the increase the
  /// panel shows, the judicial share under the attraction allowance.
  std::string_view explainedIn;
  /// Its place in the worked lines' listing (the details window and
  /// pages): group by group, within a group in the order the decree report
  /// prints the components. 0 for one explained in another.
  int listed;
  std::optional<Control> box;  // the panel's result box; none: not in the panel
  Shown shown;
  InMode mode;
  int written;  // its place in the order the panel is written; 0: not written
};

namespace components_detail {
using G = DecreeGroup;
using C = Control;
using S = Shown;
constexpr InMode E = InMode::Either;
}  // namespace components_detail

#define VESTARA_COMPONENT(f, words, group, in, listed, box, shown, mode, written) \
  Component { #f, &State::f, words, group, in, listed, box, shown, mode, written }

/// Every decree component, in the records' column order.
inline constexpr auto kComponents = [] {
  using namespace components_detail;
  constexpr std::optional<Control> none;
  return std::to_array<Component>({
      VESTARA_COMPONENT(Tarmim, "ترمیم حقوق", G::Fixed, "", 30, C::Edit21, S::AmountAndHint, E, 15),
      VESTARA_COMPONENT(Mabna, "حقوق مبنا", G::Salary, "", 1, C::E1, S::Amount, E, 1),
      VESTARA_COMPONENT(Sanavat, "افزایش سنواتی", G::Salary, "San", 0, none, S::No, E, 0),
      VESTARA_COMPONENT(Sanavat2, "افزایش سنواتی تشویقی", G::Salary, "", 3, C::Edit56, S::AmountAndHint, E, 16),
      VESTARA_COMPONENT(San, "افزایش سنواتی", G::Salary, "", 2, C::E2, S::Amount, E, 2),
      VESTARA_COMPONENT(Tah2, "فوق العاده محرومیت 2", G::Conditions, "", 17, none, S::No, E, 0),
      VESTARA_COMPONENT(M26, "ماده 26", G::Fixed, "", 29, none, S::No, E, 0),
      VESTARA_COMPONENT(TTashvigi, "تفاوت ناشی از گروه های تشویقی", G::Job, "", 13, C::Edit32, S::AmountAndHint, E, 24),
      VESTARA_COMPONENT(Hogug, "حقوق", G::Salary, "", 4, none, S::No, E, 0),
      VESTARA_COMPONENT(Fsh, "فوق العاده شغل", G::Job, "", 5, C::E4, S::Amount, E, 3),
      VESTARA_COMPONENT(Barjastegi, "فوق العاده برجستگی", G::Job, "", 14, C::Edit38, S::AmountAndHint, E, 26),
      VESTARA_COMPONENT(Th, "تفاوت حداقل دریافتی", G::Job, "", 9, C::E7, S::Amount, E, 4),
      VESTARA_COMPONENT(JG, "سهم جذب قضایی", G::Job, "Fj", 0, none, S::No, E, 0),
      VESTARA_COMPONENT(TXX, "تفاوت جزء 1", G::Fixed, "", 27, C::E11, S::Amount, E, 6),
      VESTARA_COMPONENT(TKK, "تفاوت بند (ی)", G::Fixed, "", 28, C::E10, S::Amount, E, 5),
      VESTARA_COMPONENT(X1, "جذب جزء 1", G::Job, "", 7, C::E6, S::Amount, E, 8),
      VESTARA_COMPONENT(TK, "جذب بند (ی)", G::Job, "", 8, C::E14, S::Amount, E, 9),
      VESTARA_COMPONENT(Fj, "فوق العاده جذب", G::Job, "", 6, C::EE5, S::WithoutShares, E, 11),
      VESTARA_COMPONENT(Fv, "فوق العاده ویژه", G::Job, "", 10, C::EE8, S::Amount, E, 12),
      VESTARA_COMPONENT(FMA, "فوق العاده مخصوص", G::Job, "", 12, C::EE9, S::Amount, InMode::Makhsus, 13),
      VESTARA_COMPONENT(Makh, "فوق العاده خاص", G::Job, "", 11, C::EE9, S::Amount, InMode::Khas, 13),
      VESTARA_COMPONENT(Mantage, "فوق العاده مناطق عملیاتی", G::Job, "", 15, C::Edit37, S::AmountAndHint, E, 23),
      VESTARA_COMPONENT(AboHava, "فوق العاده بدی آب و هوا", G::Conditions, "", 18, C::Edit16, S::AmountAndHint, E, 21),
      VESTARA_COMPONENT(Isar, "فوق العاده ایثارگری", G::Conditions, "", 19, C::Edit18, S::AmountAndHint, E, 22),
      VESTARA_COMPONENT(Sakhti, "فوق العاده سختی کار", G::Conditions, "", 21, C::Edit20, S::AmountAndHint, E, 17),
      VESTARA_COMPONENT(Nobat, "فوق العاده نوبت کاری", G::Conditions, "", 22, C::Edit22, S::AmountAndHint, E, 19),
      VESTARA_COMPONENT(Mahal, "فوق العاده محل خدمت", G::Conditions, "", 23, C::Edit23, S::AmountAndHint, E, 14),
      VESTARA_COMPONENT(Ashae, "فوق العاده كار با اشعه", G::Conditions, "", 24, C::Edit25, S::AmountAndHint, E, 20),
      VESTARA_COMPONENT(Mahrum, "فوق العاده منطقه محروم", G::Conditions, "", 20, C::Edit45, S::AmountAndHint, E, 25),
      VESTARA_COMPONENT(FM, "فوق العاده محرومیت از تسهیلات", G::Conditions, "", 16, C::E12, S::Amount, E, 7),
      VESTARA_COMPONENT(Aele, "كمك هزينه عائله مندي", G::Family, "", 25, none, S::No, E, 0),
      VESTARA_COMPONENT(Olad, "كمك هزينه اولاد", G::Family, "", 26, none, S::No, E, 0),
      VESTARA_COMPONENT(Khas, "مجموع فوق العاده\u200Cهای موضوع ماده (۶) قانون", G::Total, "", 31, none, S::No, E, 0),
      VESTARA_COMPONENT(MTafavot, "مبلغ مابه التفاوت", G::Total, "", 32, none, S::No, E, 0),
      VESTARA_COMPONENT(Koll, "جمع کل حکم", G::Total, "", 33, C::E16, S::Total, E, 27),
      VESTARA_COMPONENT(MMT, "تفاوت تطبیق جز 1", G::Total, "", 34, C::Edit4, S::AmountAndHint, E, 18),
      VESTARA_COMPONENT(Maskan, "حق مسکن", G::Total, "", 35, C::EMaskan, S::Amount, E, 10),
  });
}();

#undef VESTARA_COMPONENT

inline constexpr std::size_t kComponentCount = kComponents.size();

/// The component named `name` ("Mabna"); nullptr when there is none.
const Component* component(std::string_view name);
/// The component whose worked lines hold `c`'s steps: `c`'s own name, or
/// the one it is explained in.
std::string_view explainedIn(const Component& c);

}  // namespace vestara::calc
