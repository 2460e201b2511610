// Base salary, seniority increase, salary repair, border-area and article-26 amounts.
#include "stages.h"

namespace vestara::calc::detail {

#define F VESTARA_F

void computeSeniority(State& s, const Reader& in, const Recorder& r) {
  s.Tarmim = s.Z * 3000;
  if (r.on()) r.step("Tarmim", s.Tarmim, F(Z) * 3000);
  s.HP = s.HG;
  s.Sanavat2 = 0;
  s.HG = s.HG + s.SG;
  // HP still holds the entered previous base salary, bit for bit.
  r.within("San");  // the seniority increase is shown as San
  if (r.on()) r.step("HG", s.HG, F(HP) + F(SG));
  r.within({});
  s.Mabna = Paye[s.GM] * s.Z;
  if (r.on()) {
    r.step("Mabna", s.Mabna,
           Expr::named("عدد مبنای گروه مستخدم", Paye[s.GM], Figure::Number) * F(Z));
  }
  // This year's increase is DZ % of the previous base salary plus the
  // previous increase, and the previous increase is carried over.
  s.Sanavat = s.HG * s.DZ / 100 + s.SG;
  r.within("San");
  if (r.on()) r.step("Sanavat", s.Sanavat, F(HG) * F(DZ) / 100 + F(SG));
  r.within({});

  const bool border = in.checked(Control::CheckBox8);
  s.Tah2 = border ? s.Z * 300 * 2 : 0;
  if (r.on()) {
    if (border) r.step("Tah2", s.Tah2, F(Z) * 300 * 2, Branch::Ticked, Control::CheckBox8);
    else r.step("Tah2", s.Tah2, 0, Branch::Unticked, Control::CheckBox8);
  }
  const bool article26 = in.checked(Control::CheckBox2);
  s.M26 = article26 ? s.Mabna * 20 / 100 : 0;
  if (r.on()) {
    if (article26) r.step("M26", s.M26, F(Mabna) * 20 / 100, Branch::Ticked, Control::CheckBox2);
    else r.step("M26", s.M26, 0, Branch::Unticked, Control::CheckBox2);
  }
  // The double seniority doubles the whole amount, the carried-over part too.
  if (in.checked(Control::CheckBox12)) {
    const double single = s.Sanavat;
    s.Sanavat = s.Sanavat * 2;
    r.within("San");
    if (r.on()) {
      r.step("Sanavat", s.Sanavat, Expr::of("Sanavat", single) * 2, Branch::Ticked,
             Control::CheckBox12);
    }
    r.within({});
  }

  // Incentive seniority is added after the doubling and is never doubled.
  // A percentage typed as "0" skips it; "0.0" does not.
  if (in.holdsNonZeroText(Control::Edit34)) {
    const double p = in.decimalTrimmed(Control::Edit34);
    const double a = in.decimalTrimmed(Control::Edit35);
    s.Sanavat2 = a + (a + s.HP) * p / 100;
    if (r.on()) {
      const Expr amount = Expr::box(Control::Edit35, a, Figure::Amount);
      r.step("Sanavat2", s.Sanavat2, amount + (amount + F(HP)) * Expr::box(Control::Edit34, p) / 100);
    }
  } else if (r.on()) {
    r.step("Sanavat2", s.Sanavat2, 0, Branch::ZeroText, Control::Edit34);
  }
  const double before = s.Sanavat;
  s.Sanavat = s.Sanavat + s.Sanavat2;
  r.within("San");
  if (r.on()) r.step("Sanavat", s.Sanavat, Expr::of("Sanavat", before) + F(Sanavat2));
  r.within({});
  s.San = s.Sanavat;
  if (r.on()) r.step("San", s.San, F(Sanavat));
}

}  // namespace vestara::calc::detail
