// Salary, job, prominence, minimum-receipt difference, attraction, special,
// "مخصوص", "خاص" and operational-areas allowances. Runs in two steps around
// the condition allowances.
#include "stages.h"

namespace vestara::calc::detail {

#define F VESTARA_F

// Order matters: Th subtracts Fsh, Barjastegi and Hogug from HH, and Fj's base then includes Th.
// With HH 2000, Sanavat 100, Mabna 1000, DFSH 50 and Edit44 10: Hogug 1100, Fsh 500, Barjastegi
// 100, Th 300.
void computeSalaryAndAttraction(State& s, const Reader& in, const Recorder& r) {
  s.Hogug = s.Sanavat + s.Mabna;
  if (r.on()) r.step("Hogug", s.Hogug, F(Sanavat) + F(Mabna));
  s.Fsh = s.Mabna * s.DFSH / 100;
  if (r.on()) r.step("Fsh", s.Fsh, F(Mabna) * F(DFSH) / 100);
  const double b = in.decimalAsTyped(Control::Edit44);
  s.Barjastegi = b * s.Mabna / 100;
  if (r.on()) r.step("Barjastegi", s.Barjastegi, Expr::box(Control::Edit44, b) * F(Mabna) / 100);
  s.Th = s.HH - (s.Fsh + s.Barjastegi + s.Hogug);
  if (r.on()) r.step("Th", s.Th, F(HH) - (F(Fsh) + F(Barjastegi) + F(Hogug)));
  // A negative gap is held at 0; the trace keeps the negative step, then adds the clamped one.
  if (s.Th < 0) {
    s.Th = 0;
    if (r.on()) r.step("Th", s.Th, 0, Branch::ClampedAtZero);
  }
  s.Fj = (s.Fsh + s.Barjastegi + s.Hogug + s.Th + s.M26) * s.DFJ / 100;
  if (r.on()) r.step("Fj", s.Fj, (F(Fsh) + F(Barjastegi) + F(Hogug) + F(Th) + F(M26)) * F(DFJ) / 100);
  const double j = in.decimalTrimmed(Control::Edit13);
  s.JG = j * (s.Fsh + s.Barjastegi + s.Hogug + s.Th + s.M26) / 100;
  // JG's step is traced under Fj; within is then cleared, so the step adding JG into Fj stands at
  // top level.
  r.within("Fj");  // the judicial share is part of the attraction allowance
  if (r.on()) {
    r.step("JG", s.JG,
           Expr::box(Control::Edit13, j) * (F(Fsh) + F(Barjastegi) + F(Hogug) + F(Th) + F(M26)) / 100);
  }
  // The Fj before JG is kept so the trace shows the new Fj as that old value plus JG.
  const double fj = s.Fj;
  s.Fj = s.Fj + s.JG;
  r.within({});
  if (r.on()) r.step("Fj", s.Fj, Expr::of("Fj", fj) + F(JG));
}

// Reads Fj as the first step left it, JG included; TK and X1 are added to it before Fv, FMA, Makh
// and Mantage use it.
void computeSpecialAllowances(State& s, const Reader& in, const Recorder& r) {
  s.TXX = in.decimalTrimmed(Control::Edit2);
  if (r.on()) r.step("TXX", s.TXX, Expr::box(Control::Edit2, s.TXX, Figure::Amount));
  s.TKK = in.decimalTrimmed(Control::Edit3);
  if (r.on()) r.step("TKK", s.TKK, Expr::box(Control::Edit3, s.TKK, Figure::Amount));
  // The note-12 shares take the attraction percentage only, not the judicial one.
  s.TK = s.TKK * s.DFJ / 100;
  if (r.on()) r.step("TK", s.TK, F(TKK) * F(DFJ) / 100);
  s.X1 = s.TXX * s.DFJ / 100;
  if (r.on()) r.step("X1", s.X1, F(TXX) * F(DFJ) / 100);
  const double fj = s.Fj;
  s.Fj = s.Fj + s.TK + s.X1;
  if (r.on()) r.step("Fj", s.Fj, Expr::of("Fj", fj) + F(TK) + F(X1));
  s.Fv = (s.Fsh + s.Barjastegi + s.Hogug + s.Fj + s.Th + s.M26) * s.DFv / 100;
  if (r.on()) {
    r.step("Fv", s.Fv,
           (F(Fsh) + F(Barjastegi) + F(Hogug) + F(Fj) + F(Th) + F(M26)) * F(DFv) / 100);
  }
  // The pass never looks at the allowance mode; the trace names it so the
  // reader sees why one of the two is 0.
  const bool mokhases = r.on() && in.checked(Control::RadioButton2);
  // FMA and Makh are both computed whatever the mode; the mode only picks the branch the trace
  // names.
  s.FMA = (s.Fj + s.Fsh + s.Barjastegi + s.Hogug) * s.DFMA / 100;
  if (r.on()) {
    r.step("FMA", s.FMA, (F(Fj) + F(Fsh) + F(Barjastegi) + F(Hogug)) * F(DFMA) / 100,
           mokhases ? Branch::ModeChosen : Branch::ModeNotChosen, Control::Edit10);
  }
  const double k = in.decimalTrimmed(Control::Edit6);
  // Makh's base adds TKK and TXX whole on top of Fj, which already holds their TK and X1 shares.
  s.Makh = (s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.M26 + s.TKK + s.TXX) * k / 100;
  if (r.on()) {
    r.step("Makh", s.Makh,
           (F(Hogug) + F(Fsh) + F(Barjastegi) + F(Fj) + F(Th) + F(M26) + F(TKK) + F(TXX)) *
               Expr::box(Control::Edit6, k) / 100,
           mokhases ? Branch::ModeNotChosen : Branch::ModeChosen, Control::Edit6);
  }
  // Edit24, like Edit44, is read as typed, while the other percentages here are trimmed first.
  const double m = in.decimalAsTyped(Control::Edit24);
  s.Mantage = m * (s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.M26) / 100;
  if (r.on()) {
    r.step("Mantage", s.Mantage,
           Expr::box(Control::Edit24, m) * (F(Hogug) + F(Fsh) + F(Barjastegi) + F(Fj) + F(Th) + F(M26)) /
               100);
  }
}

}  // namespace vestara::calc::detail
