// Salary, job, prominence, minimum-receipt difference, attraction, special,
// "مخصوص", "خاص" and operational-areas allowances. Runs in two steps around
// the condition allowances.
#include "stages.h"

namespace vestara::calc::detail {

void computeSalaryAndAttraction(State& s, const Reader& in) {
  s.Hogug = s.Sanavat + s.Mabna;
  s.Fsh = s.Mabna * s.DFSH / 100;
  s.Barjastegi = in.decimalAsTyped(Control::Edit44) * s.Mabna / 100;
  s.Th = s.HH - (s.Fsh + s.Barjastegi + s.Hogug);
  if (s.Th < 0) s.Th = 0;
  s.Fj = (s.Fsh + s.Barjastegi + s.Hogug + s.Th + s.M26) * s.DFJ / 100;
  s.JG = in.decimalTrimmed(Control::Edit13) * (s.Fsh + s.Barjastegi + s.Hogug + s.Th + s.M26) / 100;
  s.Fj = s.Fj + s.JG;
}

void computeSpecialAllowances(State& s, const Reader& in) {
  s.TXX = in.decimalTrimmed(Control::Edit2);
  s.TKK = in.decimalTrimmed(Control::Edit3);
  // The note-12 shares take the attraction percentage only, not the judicial one.
  s.TK = s.TKK * s.DFJ / 100;
  s.X1 = s.TXX * s.DFJ / 100;
  s.Fj = s.Fj + s.TK + s.X1;
  s.Fv = (s.Fsh + s.Barjastegi + s.Hogug + s.Fj + s.Th + s.M26) * s.DFv / 100;
  s.FMA = (s.Fj + s.Fsh + s.Barjastegi + s.Hogug) * s.DFMA / 100;
  s.Makh = (s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.M26 + s.TKK + s.TXX) *
           in.decimalTrimmed(Control::Edit6) / 100;
  s.Mantage = in.decimalAsTyped(Control::Edit24) *
              (s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.M26) / 100;
}

}  // namespace vestara::calc::detail
