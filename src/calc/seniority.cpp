// Base salary, seniority increase, salary repair, border-area and article-26 amounts.
#include "stages.h"

namespace vestara::calc::detail {

void computeSeniority(State& s, const Reader& in) {
  s.Tarmim = s.Z * 3000;
  s.HP = s.HG;
  s.Sanavat2 = 0;
  s.HG = s.HG + s.SG;
  s.Mabna = Paye[s.GM] * s.Z;
  // This year's increase is DZ % of the previous base salary plus the
  // previous increase, and the previous increase is carried over.
  s.Sanavat = s.HG * s.DZ / 100 + s.SG;
  s.Tah2 = in.checked(Control::CheckBox8) ? s.Z * 300 * 2 : 0;
  s.M26 = in.checked(Control::CheckBox2) ? s.Mabna * 20 / 100 : 0;
  // The double seniority doubles the whole amount, the carried-over part too.
  if (in.checked(Control::CheckBox12)) s.Sanavat = s.Sanavat * 2;

  // Incentive seniority is added after the doubling and is never doubled.
  // A percentage typed as "0" skips it; "0.0" does not.
  if (in.holdsNonZeroText(Control::Edit34)) {
    const double p = in.decimalTrimmed(Control::Edit34);
    const double a = in.decimalTrimmed(Control::Edit35);
    s.Sanavat2 = a + (a + s.HP) * p / 100;
  }
  s.Sanavat = s.Sanavat + s.Sanavat2;
  s.San = s.Sanavat;
}

}  // namespace vestara::calc::detail
