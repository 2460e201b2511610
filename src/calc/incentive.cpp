// Incentive-group difference: the same allowances priced on the selected
// group and on the group n steps below it; the gap is the difference.
#include "pass.h"
#include "stages.h"

namespace vestara::calc::detail {
namespace {

// X and S serve twice (the shift-work ceiling, the attraction of the
// employee's group); their first uses here are named for what they hold.
constexpr std::string_view kLowerBase = "حقوق مبنای گروه پایین تر";
constexpr std::string_view kPercentages = "درصد شغل و برجستگی";

}  // namespace

#define F VESTARA_F

void computeIncentive(State& s, const Reader& in, const Recorder& r) {
  s.TTashvigi = 0;
  r.within("TTashvigi");  // both chains explain the difference
  if (in.holdsNonZeroText(Control::Edit12)) {
    const std::int32_t n = in.wholeAsTyped(Control::Edit12);
    // The table has groups 1..20 only; a count that reaches outside it has
    // no base number to price.
    const std::int64_t lower = std::int64_t{s.GM} - n;
    if (lower < 1 || lower > 20) stop(Stop::Check, kIncentiveRangeMessage, Control::Edit12);
    const bool attraction = in.checked(Control::CheckBox5);
    const bool special = in.checked(Control::CheckBox6);
    auto base = [&] { return Expr::named(kLowerBase, s.X, Figure::Amount); };
    auto percentages = [&] { return Expr::named(kPercentages, s.S, Figure::Number); };

    // Chain on the lower group.
    s.X = Paye[static_cast<std::size_t>(lower)] * s.Z;
    if (r.on()) {
      r.step("X", kLowerBase, Figure::Amount, s.X,
             Expr::named("عدد مبنای گروه پایین تر", Paye[static_cast<std::size_t>(lower)],
                         Figure::Number) *
                 F(Z));
    }
    const double b = in.decimalAsTyped(Control::Edit44);
    s.S = b + s.DFSH;
    if (r.on()) r.step("S", kPercentages, Figure::Number, s.S, Expr::box(Control::Edit44, b) + F(DFSH));
    s.M = 0;
    s.M2 = 0;
    s.Y = s.X * s.S / 100;
    if (r.on()) r.step("Y", s.Y, base() * percentages() / 100);
    s.Z1 = s.X + s.Y;
    if (r.on()) r.step("Z1", s.Z1, base() + F(Y));
    if (attraction) s.M = s.Z1 * s.DFJ / 100;
    if (r.on()) {
      if (attraction) r.step("M", s.M, F(Z1) * F(DFJ) / 100, Branch::Ticked, Control::CheckBox5);
      else r.step("M", s.M, 0, Branch::Unticked, Control::CheckBox5);
    }
    s.N = s.X + s.M + s.Y;
    if (r.on()) r.step("N", s.N, base() + F(M) + F(Y));
    if (special) s.M2 = s.N * s.DFv / 100;
    if (r.on()) {
      if (special) r.step("M2", s.M2, F(N) * F(DFv) / 100, Branch::Ticked, Control::CheckBox6);
      else r.step("M2", s.M2, 0, Branch::Unticked, Control::CheckBox6);
    }
    s.M1 = s.M2 + s.N;
    if (r.on()) r.step("M1", s.M1, F(M2) + F(N));

    // Chain on the selected group.
    s.C1 = Paye[s.GM] * s.Z;
    if (r.on()) {
      r.step("C1", s.C1, Expr::named("عدد مبنای گروه مستخدم", Paye[s.GM], Figure::Number) * F(Z));
    }
    s.K = s.C1 * s.S / 100;
    if (r.on()) r.step("K", s.K, F(C1) * percentages() / 100);
    s.V = s.K + s.C1;
    if (r.on()) r.step("V", s.V, F(K) + F(C1));
    s.S = 0;
    if (attraction) s.S = s.V * s.DFJ / 100;
    if (r.on()) {
      if (attraction) r.step("S", s.S, F(V) * F(DFJ) / 100, Branch::Ticked, Control::CheckBox5);
      else r.step("S", s.S, 0, Branch::Unticked, Control::CheckBox5);
    }
    s.J = s.S + s.K + s.C1;
    if (r.on()) r.step("J", s.J, F(S) + F(K) + F(C1));
    s.S2 = 0;
    if (special) s.S2 = s.J * s.DFv / 100;
    if (r.on()) {
      if (special) r.step("S2", s.S2, F(J) * F(DFv) / 100, Branch::Ticked, Control::CheckBox6);
      else r.step("S2", s.S2, 0, Branch::Unticked, Control::CheckBox6);
    }
    s.S1 = s.S2 + s.J;
    if (r.on()) r.step("S1", s.S1, F(S2) + F(J));
    s.TTashvigi = s.S1 - s.M1;
    if (r.on()) r.step("TTashvigi", s.TTashvigi, F(S1) - F(M1));
  } else if (r.on()) {
    r.step("TTashvigi", s.TTashvigi, 0, Branch::ZeroText, Control::Edit12);
  }
  if (s.TTashvigi < 0) {
    s.TTashvigi = 0;
    if (r.on()) r.step("TTashvigi", s.TTashvigi, 0, Branch::ClampedAtZero);
  }
  r.within({});
}

}  // namespace vestara::calc::detail
