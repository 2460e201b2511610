/*
 * Builds the year-at-a-glance figures. `yearGlance` turns each current decree of the year into a
 * `GlanceRow`, and `glanceOf` tallies those rows into the year's own sums and into sums per salary
 * group and per fund through `count`. It then spreads the computed totals over bins whose width
 * `roundWidth` picks.
 */
#include "store/year_glance.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vestara::store {

namespace {

// Every row counts as an employee, but only computed rows add to `total`. Only rows with a
// previous total feed `current` and `previous`, so the change compares the same people.
void count(GlanceSum& sum, const GlanceRow& row) {
  ++sum.employees;
  if (!row.ok) return;
  sum.total += row.total;
  if (row.previousTotal) {
    ++sum.compared;
    sum.current += row.total;
    sum.previous += *row.previousTotal;
  }
}

std::vector<GlanceSum> sums(const std::map<int, GlanceSum>& byKey) {
  std::vector<GlanceSum> out;
  // `std::map` iterates keys in ascending order, so "none" (0 for groups, -1 for funds) comes out
  // first.
  for (const auto& [key, sum] : byKey) out.push_back(sum);
  return out;
}

// A stored list index ("-1": nothing chosen); anything else counts as none.
int indexOf(const std::string& text) {
  try {
    std::size_t used = 0;
    const int index = std::stoi(text, &used);
    // Text with anything after the number, such as "3x" (used 1 of 2), counts as none; so does
    // text `stoi` throws on (empty, not a number, out of range).
    return used == text.size() ? index : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

std::optional<double> GlanceSum::changePercent() const {
  // With no compared decree or a zero previous sum there is no percent, which also avoids dividing
  // by zero.
  if (compared == 0 || previous == 0) return std::nullopt;
  return (current - previous) / previous * 100;
}

double roundWidth(double span, int bins) {
  if (!(span > 0) || bins < 1) return 1;
  const double least = span / bins;
  // Example: span 730 over 10 bins gives least 73 and power 10. Here 10, 20 and 50 are all below
  // 73, so the power becomes 100 and the width is 100.
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (;;) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (m * power >= least) return m * power;
    }
    power *= 10;
  }
}

YearGlance glanceOf(const std::vector<GlanceRow>& rows, int bins) {
  YearGlance g;
  g.all.key = 0;
  std::map<int, GlanceSum> groups, funds;
  double lo = 0, hi = 0;
  for (const GlanceRow& row : rows) {
    ++g.employees;
    count(g.all, row);
    GlanceSum& group = groups[row.group];
    group.key = row.group;
    count(group, row);
    GlanceSum& fund = funds[row.fund];
    fund.key = row.fund;
    count(fund, row);
    if (!row.ok) continue;
    // The first computed row seeds both `lo` and `hi`.
    lo = g.computed == 0 ? row.total : std::min(lo, row.total);
    hi = g.computed == 0 ? row.total : std::max(hi, row.total);
    ++g.computed;
    g.total += row.total;
  }
  g.byGroup = sums(groups);
  g.byFund = sums(funds);
  if (g.computed == 0) return g;
  if (lo == hi) {
    g.spread.push_back({lo, hi, g.computed});
    return g;
  }
  // The narrowest round width whose bins, from a multiple of it, hold every
  // total in at most `bins` bins.
  double width = roundWidth(hi - lo, std::max(bins, 1));
  auto binCount = [&](double w) { return static_cast<int>(std::floor(hi / w) - std::floor(lo / w)) + 1; };
  while (binCount(width) > std::max(bins, 1)) width = roundWidth(width * 1.0000001, 1);
  const double from = std::floor(lo / width) * width;
  const int n = binCount(width);
  for (int i = 0; i < n; ++i) g.spread.push_back({from + i * width, from + (i + 1) * width, 0});
  for (const GlanceRow& row : rows) {
    if (!row.ok) continue;
    const int i = static_cast<int>(std::floor(row.total / width) - std::floor(lo / width));
    // The clamp keeps a total that floating-point rounding puts just outside the range in the
    // first or last bin.
    ++g.spread[static_cast<std::size_t>(std::clamp(i, 0, n - 1))].count;
  }
  return g;
}

Result<YearGlance> yearGlance(Records& records, int year, int bins) {
  try {
    std::vector<GlanceRow> rows;
    records.forEachCurrent(year, [&](YearEntry& e) {
      GlanceRow row;
      const int group = indexOf(inputText(e.decree.inputs, calc::Control::ComboBox2));
      // A stored index 0..19 becomes group 1..20; anything else is 0.
      row.group = group >= 0 && group < 20 ? group + 1 : 0;
      const int fund = indexOf(inputText(e.decree.inputs, calc::Control::ComboBox3));
      row.fund = fund == 0 || fund == 1 ? fund : -1;
      row.ok = e.decree.ok();
      row.total = e.decree.component("Koll");
      row.previousTotal = e.previousTotal;
      rows.push_back(row);
    });
    return glanceOf(rows, bins);
  } catch (const StoreError& e) {
    // A failure to read the file becomes a failed `Result` carrying its message.
    return fail(e.what());
  }
}

std::string fundName(int fund) {
  switch (fund) {
    case 0: return "سازمان بازنشستگی";
    case 1: return "تامین اجتماعی";
    default: return "نامشخص";
  }
}

}  // namespace vestara::store
