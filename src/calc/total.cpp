// Article-6 sum, difference amount, decree total, minimum top-up and housing.
#include "stages.h"

namespace vestara::calc::detail {

// F(name) expands to Expr::of over s.name, so it needs the State reference to be called s, as it
// is in computeTotal.
#define F VESTARA_F

// The housing allowance is worked out on a base that the same field holds
// first; its steps name it so.
constexpr std::string_view kHousingBase = "مبنای حق مسکن";

// The steps run in a fixed order: Khas, the difference, the sum, the top-up, the housing base and
// its 20 percent, then the optional addition to Koll. With tracing off only the state changes;
// each r.on() block records the value just stored.
void computeTotal(State& s, const Reader& in, const Recorder& r) {
  if (in.checked(Control::CheckBox1)) {
    s.Khas = s.Fv + s.Fj;
    if (r.on()) r.step("Khas", s.Khas, F(Fv) + F(Fj));
  } else if (r.on()) {
    // An unticked box leaves Khas as it stood; the step records that value against a constant 0.
    r.step("Khas", s.Khas, 0, Branch::Unticked, Control::CheckBox1);
  }
  s.MTafavot = s.HM - (s.HH + s.Khas);
  if (r.on()) r.step("MTafavot", s.MTafavot, F(HM) - (F(HH) + F(Khas)));
  // A negative difference counts as none: HM 100, HH 60 and Khas 50 give -10, which is stored as
  // 0.
  if (s.MTafavot < 0) {
    s.MTafavot = 0;
    if (r.on()) r.step("MTafavot", s.MTafavot, 0, Branch::ClampedAtZero);
  }

  // Each component once; Mabna and Sanavat come in through Hogug.
  s.Koll = s.Tah2 + s.Tarmim + s.M26 + s.Mantage + s.Makh + s.Tatbig + s.Tadil + s.Hogug +
           s.Fsh + s.Barjastegi + s.Sakhti + s.Nobat + s.Mahal + s.Ashae + s.Aele + s.Olad +
           s.Th + s.Fj + s.Fv + s.AboHava + s.Isar + s.FM + s.FMA + s.TTashvigi + s.Mahrum +
           s.TXX + s.TKK + s.MTafavot;
  if (r.on()) {
    r.step("Koll", s.Koll,
           F(Tah2) + F(Tarmim) + F(M26) + F(Mantage) + F(Makh) + F(Tatbig) + F(Tadil) + F(Hogug) +
               F(Fsh) + F(Barjastegi) + F(Sakhti) + F(Nobat) + F(Mahal) + F(Ashae) + F(Aele) +
               F(Olad) + F(Th) + F(Fj) + F(Fv) + F(AboHava) + F(Isar) + F(FM) + F(FMA) +
               F(TTashvigi) + F(Mahrum) + F(TXX) + F(TKK) + F(MTafavot));
  }

  // The minimum top-up applies before housing.
  if (s.Koll < s.P5) {
    // MMT is taken before Koll is raised; otherwise it would read P5 minus P5. Koll 90 and P5 100
    // give MMT 10, then Koll 100.
    s.MMT = s.P5 - s.Koll;
    if (r.on()) r.step("MMT", s.MMT, F(P5) - F(Koll), Branch::ToppedUp);
    s.Koll = s.P5;
    if (r.on()) r.step("Koll", s.Koll, F(P5), Branch::ToppedUp);
  } else if (r.on()) {
    // When there is no top-up, MMT keeps whatever it held and is recorded against 0.
    r.step("MMT", s.MMT, 0, Branch::NotToppedUp);
  }

  if (in.checked(Control::CheckBox7)) {
    s.Maskan = s.M26 + s.Mantage + s.Makh + s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.Fv +
               s.FMA + s.TTashvigi + s.Sakhti + s.Tatbig + s.Tadil + s.Nobat + s.Mahrum + s.Isar +
               s.Ashae + s.TXX + s.TKK + s.MTafavot;
    if (r.on()) {
      r.step("Maskan", kHousingBase, Figure::Amount, s.Maskan,
             F(M26) + F(Mantage) + F(Makh) + F(Hogug) + F(Fsh) + F(Barjastegi) + F(Fj) + F(Th) +
                 F(Fv) + F(FMA) + F(TTashvigi) + F(Sakhti) + F(Tatbig) + F(Tadil) + F(Nobat) +
                 F(Mahrum) + F(Isar) + F(Ashae) + F(TXX) + F(TKK) + F(MTafavot),
             Branch::Ticked, Control::CheckBox7);
    }
  } else {
    s.Maskan = s.Makh + s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th;
    if (r.on()) {
      r.step("Maskan", kHousingBase, Figure::Amount, s.Maskan, F(Makh) + F(Hogug) + F(Fsh) + F(Barjastegi) + F(Fj) + F(Th),
             Branch::Unticked, Control::CheckBox7);
    }
  }
  // Social-security members also bear deductions on climate and living facilities.
  if (in.selected(Control::ComboBox3) == 1) {
    // The base is kept so the step can show it by name before the two additions.
    const double base = s.Maskan;
    s.Maskan = s.Maskan + s.AboHava + s.FM;
    if (r.on()) {
      r.step("Maskan", kHousingBase, Figure::Amount, s.Maskan,
             Expr::named(kHousingBase, base, Figure::Amount) + F(AboHava) + F(FM), Branch::SocialSecurity);
    }
  }
  const double base = s.Maskan;
  // A base of 1,000,000 gives 200,000. The step multiplies, then divides, in the same order, so
  // replaying it gives the same double.
  s.Maskan = s.Maskan * 20 / 100;
  // Named as what it is: the base and its percentage, not "housing × 20".
  if (r.on()) {
    r.step("Maskan", s.Maskan,
           Expr::named(kHousingBase, base, Figure::Amount) * Expr::named("درصد حق مسکن", 20, Figure::Number) / 100);
  }
  // The sum before housing is kept because F(Koll) would read the new total once the addition
  // runs.
  const double koll = s.Koll;
  if (in.checked(Control::CheckBox3)) {
    s.Koll = s.Koll + s.Maskan;
    if (r.on()) {
      r.step("Koll", s.Koll, Expr::of("Koll", koll) + F(Maskan), Branch::Ticked, Control::CheckBox3);
    }
  } else if (r.on()) {
    r.step("Koll", s.Koll, F(Koll), Branch::Unticked, Control::CheckBox3);
  }
}

}  // namespace vestara::calc::detail
