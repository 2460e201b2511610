// What the staff window's tests share: two years' base data and the decree
// inputs of an employee who computes, as a clerk would type them.
#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

#include "calc/controls.h"
#include "store/decree.h"
#include "ui/staff/decree_editor.h"

namespace vestara::tests::staff {

// Passes the byte count explicitly, so the whole std::string is decoded as UTF-8 rather than
// stopping at the first null.
inline QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The two years differ only in the first line, 90000 against 100000; the next-year test tells
// which year's data fill the dialog by that value.
inline const vestara::calc::BaseDataLines kBase1403 = {"90000",     "18",      "104000000", "120000000",
                                                       "130000000", "9000000", "9000000"};
inline const vestara::calc::BaseDataLines kBase1404 = {"100000",    "18",      "104000000", "120000000",
                                                       "130000000", "9000000", "9000000"};

// Only the group, previous amounts and job percent vary; Edit26 is fixed at 5, the seniority
// percent a correction test raises to 6.
inline vestara::store::InputTexts inputs(int groupIndex, const char* previousBase, const char* previousSeniority,
                                         const char* jobPercent) {
  using vestara::calc::Control;
  vestara::calc::PlainControls c;
  c.select(Control::ComboBox2, groupIndex);
  c.select(Control::ComboBox3, 0);
  c.setText(Control::EHGabl, previousBase);
  c.setText(Control::EAGabl, previousSeniority);
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, jobPercent);
  c.setText(Control::Edit7, "100");
  return vestara::store::readInputs(c);
}

// The static_cast is right only for text controls; the combo boxes are cast to QComboBox instead.
inline QLineEdit* edit(vestara::ui::staff::DecreeEditor& e, vestara::calc::Control c) {
  return static_cast<QLineEdit*>(e.inputWidget(c));
}

}  // namespace vestara::tests::staff
