// The calculation state: every named value one press of "محاسبه حکم" fills.
//
// Amounts are rials held as doubles, percentages plain numbers (20 means
// 20 %). Nothing is rounded here; amounts are rounded only when shown.
#pragma once

#include <array>
#include <cstdint>

namespace vestara::calc {

/// Base number (عدد مبنا) of each salary group, indexed 1..20 (index 0 unused).
inline constexpr std::array<std::int32_t, 21> Paye = [] {
  std::array<std::int32_t, 21> p{0, 400, 450, 500, 560, 620, 680};
  for (int g = 7; g <= 20; ++g) p[g] = 740 + 70 * (g - 7);
  return p;
}();

struct State {
  // Converted inputs.
  double P1 = 0;      // year coefficient: rials per point of a base number
  double P2 = 0;      // yearly salary rise percentage; converted and saved, used by no formula
  double P3 = 0;      // minimum declared salary of the year
  double P4 = 0;      // minimum effective salary of the year
  double P5 = 0;      // minimum salary and benefits: the floor of the total
  double Z = 0;       // copy of P1 used by the formulas
  double HH = 0;      // copy of P3
  double HM = 0;      // copy of P4
  std::int32_t GM = 0;  // salary group 1..20
  std::int32_t TF = 0;  // number of children
  double HG = 0;      // previous base salary as entered, then plus SG
  double SG = 0;      // seniority increase of the previous decree
  double HP = 0;      // previous base salary as entered, kept while HG changes
  double DZ = 0;      // seniority increase percentage
  double DFSH = 0;    // job allowance percentage
  double DFJ = 0;     // attraction allowance percentage
  double DFv = 0;     // special allowance percentage
  double DFM = 0;     // deprivation-of-living-facilities percentage
  double DFMA = 0;    // "مخصوص" allowance percentage
  double Tatbig = 0;  // adaptation difference amount
  double Tadil = 0;   // adjustment allowance amount, 408600 or 0

  // Decree components.
  double Tarmim = 0;      // salary repair: Z × 3000
  double Mabna = 0;       // base salary: Paye[GM] × Z
  double Sanavat = 0;     // seniority increase, doubling and incentive seniority included
  double Sanavat2 = 0;    // incentive seniority increase
  double San = 0;         // copy of the final Sanavat for display
  double Tah2 = 0;        // border-area deprivation amount
  double M26 = 0;         // article-26 amount
  double TTashvigi = 0;   // incentive-group difference, never negative
  double Hogug = 0;       // salary: Sanavat + Mabna
  double Fsh = 0;         // job allowance
  double Barjastegi = 0;  // prominence allowance
  double Th = 0;          // minimum-receipt difference, never negative
  double JG = 0;          // judicial attraction share, folded into Fj
  double TXX = 0;         // note-12 difference of item 1 of clause alef, as typed
  double TKK = 0;         // note-12 difference of clause ye, as typed
  double X1 = 0;          // attraction share of TXX
  double TK = 0;          // attraction share of TKK
  double Fj = 0;          // attraction allowance, JG, X1 and TK included
  double Fv = 0;          // special allowance
  double FMA = 0;         // "مخصوص" allowance
  double Makh = 0;        // "خاص" allowance (its percentage until the amount replaces it)
  double Mantage = 0;     // operational-areas allowance (its percentage until the amount replaces it)
  double AboHava = 0;     // bad-climate allowance
  double Isar = 0;        // devotion allowance
  double Sakhti = 0;      // hardship allowance
  double Nobat = 0;       // shift-work allowance, cut to its ceiling
  double Mahal = 0;       // service-place allowance
  double Ashae = 0;       // radiation-work allowance
  double Mahrum = 0;      // deprived-region allowance
  double FM = 0;          // deprivation-of-living-facilities allowance
  double Aele = 0;        // family allowance
  double Olad = 0;        // child allowance
  double Khas = 0;        // article-6 sum: Fv + Fj
  double MTafavot = 0;    // difference to the minimum effective salary, never negative
  double Koll = 0;        // decree total
  double MMT = 0;         // top-up of the total to P5
  double Maskan = 0;      // housing allowance

  // Incentive-group difference: the chain on the group n steps below ...
  double X = 0, S = 0, Y = 0, Z1 = 0, M = 0, N = 0, M2 = 0, M1 = 0;
  // ... and the chain on the selected group. X is reused for the shift-work ceiling.
  double C1 = 0, K = 0, V = 0, J = 0, S2 = 0, S1 = 0;

  /// Zero every field but P1..P5, HP and DZ, which each pass assigns again
  /// before reading them.
  void reset();
};

// The components and their names: components.h.

}  // namespace vestara::calc
