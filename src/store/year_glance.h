// A year at a glance: what the finance office asks of a year's decrees. The
// employee count and the sum of the totals, the sums by salary group and by
// insurance fund, the spread of the totals, and the change against the
// previous year. Computed from the year's current decrees; no Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/result.h"
#include "store/records.h"

namespace vestara::store {

/// What the glance needs of one current decree.
struct GlanceRow {
  int group = 0;   // salary group 1..20; 0 when none was chosen
  int fund = -1;   // `ComboBox3`: 0 retirement fund, 1 social security; -1 none
  bool ok = false; // the decree computed
  double total = 0;                     // Koll
  std::optional<double> previousTotal;  // the employee's total of the latest earlier year
};

/// Decrees and totals of one group or fund. The totals count only decrees
/// that computed; `previous` and `current` only those with a previous total
/// as well, so that their ratio is the change of the same people.
struct GlanceSum {
  int key = 0;           // the group (0: none) or the fund (-1: none)
  int employees = 0;     // every decree of the key, computed or not
  double total = 0;      // sum of the totals that computed
  int compared = 0;      // decrees with a previous total
  double current = 0;    // their totals this year
  double previous = 0;   // their totals the year before
  /// The change in percent of `current` against `previous`; none without any.
  std::optional<double> changePercent() const;
};

/// One bar of the spread: the totals in [from, to).
struct GlanceBin {
  double from = 0;
  double to = 0;
  int count = 0;
};

struct YearGlance {
  int employees = 0;  // decrees of the year, computed or not
  int computed = 0;
  double total = 0;   // sum of the totals that computed
  GlanceSum all;      // every decree as one key, for the year's change
  std::vector<GlanceSum> byGroup;  // groups that hold a decree, ascending; "none" first
  std::vector<GlanceSum> byFund;   // funds that hold a decree: none, 0, 1
  std::vector<GlanceBin> spread;   // equal bins over the computed totals; empty without any
};

/// The glance of `rows`, the totals spread over at most `bins` bins of a
/// round width (1, 2 or 5 times a power of ten) that start at a multiple of
/// it. All totals equal: one bin.
YearGlance glanceOf(const std::vector<GlanceRow>& rows, int bins = 10);

/// The glance of the year's current decrees in the records file.
Result<YearGlance> yearGlance(Records& records, int year, int bins = 10);

/// The round bin width for spreading `span` over at most `bins` bins.
double roundWidth(double span, int bins);

/// The Persian name of an insurance fund index; "نامشخص" for none.
std::string fundName(int fund);

}  // namespace vestara::store
