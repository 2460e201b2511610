/*
 * Overlays the shown results, the name and the two drop-down lists' displayed texts on a row's
 * controls. text() returns an overlay entry when one is set and otherwise asks the row. Ticks and
 * indexes always come from the row.
 */
#include "report/shown_controls.h"

#include "calc/results.h"
#include "calc/window_rules.h"

namespace vestara::report {

using calc::Control;

ShownControls::ShownControls(const calc::Controls& row, const calc::State& state, const std::string& name)
    : row_(row) {
  for (const calc::ShownValue& v : calc::shownResults(state, row.isChecked(Control::RadioButton2))) {
    shown_[std::size_t(v.control)] = v.text;
  }
  shown_[std::size_t(Control::Edit1)] = name;
  const int group = row.selectedIndex(Control::ComboBox2);
  // Index 0 shows as "1". With no selection the overlay holds an empty string, so text() never
  // falls through to the row.
  shown_[std::size_t(Control::ComboBox2)] = group >= 0 ? std::to_string(group + 1) : std::string();
  const int fund = row.selectedIndex(Control::ComboBox3);
  // A negative or out-of-range fund index also gives an empty string.
  shown_[std::size_t(Control::ComboBox3)] = fund >= 0 && fund < int(calc::kInsuranceFunds.size()) ? std::string(calc::kInsuranceFunds[std::size_t(fund)]) : std::string();
}

std::string ShownControls::text(Control c) const {
  if (const auto& s = shown_[std::size_t(c)]) return *s;
  return row_.text(c);
}

void ShownControls::setText(Control c, std::string_view text) { shown_[std::size_t(c)] = std::string(text); }

}  // namespace vestara::report
