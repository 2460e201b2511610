#include "results.h"

#include "text_forms.h"

namespace vestara::calc {

std::vector<ShownValue> shownResults(const State& s, bool mokhasesMode) {
  std::vector<ShownValue> out;
  out.reserve(28);
  auto plain = [&](Control c, double v) { out.push_back({c, amountText(v), std::nullopt}); };
  auto hinted = [&](Control c, double v) { out.push_back({c, amountText(v), exactHint(v)}); };

  plain(Control::E1, s.Mabna);
  plain(Control::E2, s.San);
  plain(Control::E4, s.Fsh);
  plain(Control::E7, s.Th);
  plain(Control::E10, s.TKK);
  plain(Control::E11, s.TXX);
  plain(Control::E12, s.FM);
  plain(Control::E6, s.X1);
  plain(Control::E14, s.TK);
  plain(Control::EMaskan, s.Maskan);
  // The attraction line leaves out its two note-12 shares, which have lines of their own.
  plain(Control::EE5, s.Fj - (s.TK + s.X1));
  plain(Control::EE8, s.Fv);
  plain(Control::EE9, mokhasesMode ? s.FMA : s.Makh);
  hinted(Control::Edit23, s.Mahal);
  hinted(Control::Edit21, s.Tarmim);
  hinted(Control::Edit56, s.Sanavat2);
  hinted(Control::Edit20, s.Sakhti);
  hinted(Control::Edit4, s.MMT);
  hinted(Control::Edit22, s.Nobat);
  hinted(Control::Edit25, s.Ashae);
  hinted(Control::Edit16, s.AboHava);
  hinted(Control::Edit18, s.Isar);
  hinted(Control::Edit37, s.Mantage);
  hinted(Control::Edit32, s.TTashvigi);
  hinted(Control::Edit45, s.Mahrum);
  hinted(Control::Edit38, s.Barjastegi);
  out.push_back({Control::E16, totalText(s.Koll), std::nullopt});
  return out;
}

}  // namespace vestara::calc
