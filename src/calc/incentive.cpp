// Incentive-group difference: the same allowances priced on the selected
// group and on the group n steps below it; the gap is the difference.
#include "pass.h"
#include "stages.h"

namespace vestara::calc::detail {

void computeIncentive(State& s, const Reader& in) {
  s.TTashvigi = 0;
  if (in.holdsNonZeroText(Control::Edit12)) {
    const std::int32_t n = in.wholeAsTyped(Control::Edit12);
    // The table has groups 1..20 only; a count that reaches outside it has
    // no base number to price.
    const std::int64_t lower = std::int64_t{s.GM} - n;
    if (lower < 1 || lower > 20) stop(Stop::Check, kIncentiveRangeMessage, Control::Edit12);

    // Chain on the lower group.
    s.X = Paye[static_cast<std::size_t>(lower)] * s.Z;
    s.S = in.decimalAsTyped(Control::Edit44) + s.DFSH;
    s.M = 0;
    s.M2 = 0;
    s.Y = s.X * s.S / 100;
    s.Z1 = s.X + s.Y;
    if (in.checked(Control::CheckBox5)) s.M = s.Z1 * s.DFJ / 100;
    s.N = s.X + s.M + s.Y;
    if (in.checked(Control::CheckBox6)) s.M2 = s.N * s.DFv / 100;
    s.M1 = s.M2 + s.N;

    // Chain on the selected group.
    s.C1 = Paye[s.GM] * s.Z;
    s.K = s.C1 * s.S / 100;
    s.V = s.K + s.C1;
    s.S = 0;
    if (in.checked(Control::CheckBox5)) s.S = s.V * s.DFJ / 100;
    s.J = s.S + s.K + s.C1;
    s.S2 = 0;
    if (in.checked(Control::CheckBox6)) s.S2 = s.J * s.DFv / 100;
    s.S1 = s.S2 + s.J;
    s.TTashvigi = s.S1 - s.M1;
  }
  if (s.TTashvigi < 0) s.TTashvigi = 0;
}

}  // namespace vestara::calc::detail
