// Article-6 sum, difference amount, decree total, minimum top-up and housing.
#include "stages.h"

namespace vestara::calc::detail {

void computeTotal(State& s, const Reader& in) {
  if (in.checked(Control::CheckBox1)) s.Khas = s.Fv + s.Fj;
  s.MTafavot = s.HM - (s.HH + s.Khas);
  if (s.MTafavot < 0) s.MTafavot = 0;

  // Each component once; Mabna and Sanavat come in through Hogug.
  s.Koll = s.Tah2 + s.Tarmim + s.M26 + s.Mantage + s.Makh + s.Tatbig + s.Tadil + s.Hogug +
           s.Fsh + s.Barjastegi + s.Sakhti + s.Nobat + s.Mahal + s.Ashae + s.Aele + s.Olad +
           s.Th + s.Fj + s.Fv + s.AboHava + s.Isar + s.FM + s.FMA + s.TTashvigi + s.Mahrum +
           s.TXX + s.TKK + s.MTafavot;

  // The minimum top-up applies before housing.
  if (s.Koll < s.P5) {
    s.MMT = s.P5 - s.Koll;
    s.Koll = s.P5;
  }

  if (in.checked(Control::CheckBox7)) {
    s.Maskan = s.M26 + s.Mantage + s.Makh + s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th + s.Fv +
               s.FMA + s.TTashvigi + s.Sakhti + s.Tatbig + s.Tadil + s.Nobat + s.Mahrum + s.Isar +
               s.Ashae + s.TXX + s.TKK + s.MTafavot;
  } else {
    s.Maskan = s.Makh + s.Hogug + s.Fsh + s.Barjastegi + s.Fj + s.Th;
  }
  // Social-security members also bear deductions on climate and living facilities.
  if (in.selected(Control::ComboBox3) == 1) s.Maskan = s.Maskan + s.AboHava + s.FM;
  s.Maskan = s.Maskan * 20 / 100;
  if (in.checked(Control::CheckBox3)) s.Koll = s.Koll + s.Maskan;
}

}  // namespace vestara::calc::detail
