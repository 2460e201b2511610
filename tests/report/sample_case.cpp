/*
 * Builds one shared sample decree case and the report page filled from it. run writes a year's
 * base data, a group and fund choice, typed amounts and four ticked boxes into plain controls,
 * optionally switches to the mokhases mode, and runs the calculation pass into the case's state
 * and trace. page then picks captions by that mode and fills a page from the controls, the state
 * and the amounts taken from the state. Both throw std::logic_error when the pass or the fill does
 * not succeed, so a broken sample fails every test that uses it.
 */
#include "sample_case.h"

#include <stdexcept>

#include "batch/batch_pdf.h"
#include "calc/pass.h"
#include "report/report_fill.h"

namespace vestara::report::sample {

using calc::Control;

Case run(bool mokhases) {
  Case c;
  calc::PlainControls& k = c.controls;
  const char* base[] = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
  // The loop is bounded by kBaseDataControls.size() but indexes the seven-entry array base, so the
  // two must keep the same length.
  for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) k.setText(calc::kBaseDataControls[i], base[i]);
  k.select(Control::ComboBox2, 11);  // group 12
  k.select(Control::ComboBox3, 0);
  const std::pair<Control, const char*> typed[] = {
      {Control::EHGabl, "12345678"}, {Control::EAGabl, "1500000"}, {Control::Edit26, "5"},
      {Control::Edit5, "50"},        {Control::Edit7, "100"},      {Control::Edit8, "20"},
      {Control::Edit44, "10"},       {Control::Edit12, "2"},       {Control::Edit9, "3"},
      {Control::Edit13, "15"},       {Control::Edit24, "20"},      {Control::Edit28, "10"},
      {Control::Edit27, "5"},        {Control::Edit41, "1500000"}, {Control::Edit40, "408600"},
  };
  for (auto [control, text] : typed) k.setText(control, text);
  for (Control box : {Control::CheckBox11, Control::CheckBox13, Control::CheckBox14, Control::CheckBox4}) {
    k.setChecked(box, true);
  }
  if (mokhases) {
    k.setChecked(Control::RadioButton2, true);
    k.setText(Control::Edit6, "0");
    k.setText(Control::Edit10, "35");
  }
  // The pass reads k and writes c.state and c.trace; k stays in the case, so page can later read
  // RadioButton2 from it.
  if (!calc::runPass(c.state, k, &c.trace).ok()) throw std::logic_error("the sample case does not calculate");
  return c;
}

ReportPage page(const Case& c) {
  ReportPage p;
  // The captions follow RadioButton2, which run ticks only when mokhases is true.
  p.setModeCaptions(ModeCaptions::forMode(c.controls.isChecked(Control::RadioButton2)));
  const ShownControls shown(c.controls, c.state, kName);
  if (!fillPage(p, shown, ReportAmounts::from(c.state)).ok()) {
    throw std::logic_error("the sample case does not fill");
  }
  return p;
}

}  // namespace vestara::report::sample
