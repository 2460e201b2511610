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

std::string_view shownPart(Control c, bool mokhasesMode) {
  switch (c) {
    case Control::E1: return "Mabna";
    case Control::E2: return "San";
    case Control::E4: return "Fsh";
    case Control::E7: return "Th";
    case Control::E10: return "TKK";
    case Control::E11: return "TXX";
    case Control::E12: return "FM";
    case Control::E6: return "X1";
    case Control::E14: return "TK";
    case Control::EMaskan: return "Maskan";
    case Control::EE5: return "Fj";
    case Control::EE8: return "Fv";
    case Control::EE9: return mokhasesMode ? "FMA" : "Makh";
    case Control::Edit23: return "Mahal";
    case Control::Edit21: return "Tarmim";
    case Control::Edit56: return "Sanavat2";
    case Control::Edit20: return "Sakhti";
    case Control::Edit4: return "MMT";
    case Control::Edit22: return "Nobat";
    case Control::Edit25: return "Ashae";
    case Control::Edit16: return "AboHava";
    case Control::Edit18: return "Isar";
    case Control::Edit37: return "Mantage";
    case Control::Edit32: return "TTashvigi";
    case Control::Edit45: return "Mahrum";
    case Control::Edit38: return "Barjastegi";
    case Control::E16: return "Koll";
    default: return {};
  }
}

}  // namespace vestara::calc
