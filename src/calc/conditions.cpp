// Allowances for working conditions and family.
#include "stages.h"

namespace vestara::calc::detail {

#define F VESTARA_F

// Each value is computed into s and, only when r.on(), recorded as a step whose expression repeats
// the arithmetic, so a formula change belongs in both places. Isar, Mahal and Aele are assigned
// only when their box is ticked. When it is unticked, s keeps its earlier value and the step
// carries 0.
void computeConditions(State& s, const Reader& in, const Recorder& r) {
  const double a = in.decimalAsTyped(Control::Edit28);
  // A percent of Mabna: 10 typed with a Mabna of 5,000,000 gives 500,000.
  s.AboHava = a * s.Mabna / 100;
  if (r.on()) r.step("AboHava", s.AboHava, Expr::box(Control::Edit28, a) * F(Mabna) / 100);
  const bool devotion = in.checked(Control::CheckBox14);
  if (devotion) s.Isar = s.HH * 25 / 100;
  if (r.on()) {
    if (devotion) r.step("Isar", s.Isar, F(HH) * 25 / 100, Branch::Ticked, Control::CheckBox14);
    else r.step("Isar", s.Isar, 0, Branch::Unticked, Control::CheckBox14);
  }
  const double h = in.decimalAsTyped(Control::Edit31);
  s.Sakhti = h * s.Mabna / 100;
  if (r.on()) r.step("Sakhti", s.Sakhti, Expr::box(Control::Edit31, h) * F(Mabna) / 100);
  // The shift-work allowance is capped at 140 points of the year coefficient.
  s.X = s.Z * 400 * 35 / 100;
  // X is recorded while within names Nobat, and within is reset with an empty name before Nobat's
  // own steps.
  r.within("Nobat");
  if (r.on()) r.step("X", s.X, F(Z) * 400 * 35 / 100);
  r.within({});
  const double n = in.decimalAsTyped(Control::Edit29);
  s.Nobat = n * s.Mabna / 100;
  if (r.on()) r.step("Nobat", s.Nobat, Expr::box(Control::Edit29, n) * F(Mabna) / 100);
  // With X at 1,400,000, 40 percent of a 5,000,000 Mabna (2,000,000) is cut to 1,400,000, and a
  // second Nobat step marked Capped follows.
  if (s.Nobat > s.X) {
    s.Nobat = s.X;
    if (r.on()) r.step("Nobat", s.Nobat, F(X), Branch::Capped);
  }
  const bool place = in.checked(Control::CheckBox13);
  if (place) s.Mahal = s.Mabna * 5 / 100;
  if (r.on()) {
    if (place) r.step("Mahal", s.Mahal, F(Mabna) * 5 / 100, Branch::Ticked, Control::CheckBox13);
    else r.step("Mahal", s.Mahal, 0, Branch::Unticked, Control::CheckBox13);
  }
  const double ray = in.decimalAsTyped(Control::Edit48);
  // This percentage applies to Fsh plus Barjastegi plus Hogug rather than to Mabna.
  s.Ashae = ray * (s.Fsh + s.Barjastegi + s.Hogug) / 100;
  if (r.on()) {
    r.step("Ashae", s.Ashae, Expr::box(Control::Edit48, ray) * (F(Fsh) + F(Barjastegi) + F(Hogug)) / 100);
  }
  const double d = in.decimalAsTyped(Control::Edit47);
  s.Mahrum = d * s.Mabna / 100;
  if (r.on()) r.step("Mahrum", s.Mahrum, Expr::box(Control::Edit47, d) * F(Mabna) / 100);
  s.FM = s.Mabna * s.DFM / 100;
  if (r.on()) r.step("FM", s.FM, F(Mabna) * F(DFM) / 100);
  if (in.checked(Control::CheckBox11)) {
    s.Aele = in.decimalTrimmed(Control::EAele);
    if (r.on()) {
      r.step("Aele", s.Aele, Expr::box(Control::EAele, s.Aele, Figure::Amount), Branch::Ticked,
             Control::CheckBox11);
    }
  } else if (r.on()) {
    r.step("Aele", s.Aele, 0, Branch::Unticked, Control::CheckBox11);
  }
  const double perChild = in.decimalTrimmed(Control::EOlad);
  // The per-child amount times TF, recorded against Edit9: 1,000,000 with a TF of 3 gives
  // 3,000,000.
  s.Olad = perChild * s.TF;
  if (r.on()) {
    r.step("Olad", s.Olad,
           Expr::box(Control::EOlad, perChild, Figure::Amount) * Expr::box(Control::Edit9, s.TF));
  }
}

}  // namespace vestara::calc::detail
