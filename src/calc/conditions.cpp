// Allowances for working conditions and family.
#include "stages.h"

namespace vestara::calc::detail {

void computeConditions(State& s, const Reader& in) {
  s.AboHava = in.decimalAsTyped(Control::Edit28) * s.Mabna / 100;
  if (in.checked(Control::CheckBox14)) s.Isar = s.HH * 25 / 100;
  s.Sakhti = in.decimalAsTyped(Control::Edit31) * s.Mabna / 100;
  // The shift-work allowance is capped at 140 points of the year coefficient.
  s.X = s.Z * 400 * 35 / 100;
  s.Nobat = in.decimalAsTyped(Control::Edit29) * s.Mabna / 100;
  if (s.Nobat > s.X) s.Nobat = s.X;
  if (in.checked(Control::CheckBox13)) s.Mahal = s.Mabna * 5 / 100;
  s.Ashae = in.decimalAsTyped(Control::Edit48) * (s.Fsh + s.Barjastegi + s.Hogug) / 100;
  s.Mahrum = in.decimalAsTyped(Control::Edit47) * s.Mabna / 100;
  s.FM = s.Mabna * s.DFM / 100;
  if (in.checked(Control::CheckBox11)) s.Aele = in.decimalTrimmed(Control::EAele);
  s.Olad = in.decimalTrimmed(Control::EOlad) * s.TF;
}

}  // namespace vestara::calc::detail
