#include "controls.h"

#include <algorithm>

namespace vestara::calc {
namespace {

// Same order as the enum.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "Edit11", "Edit19", "Edit14", "Edit15", "Edit17", "EAele", "EOlad",
    "ComboBox2", "EHGabl", "EAGabl", "Edit26", "Edit5", "Edit7", "ComboBox3", "Edit13", "Edit8",
    "Edit44", "Edit6", "Edit10", "Edit12", "Edit27", "Edit28", "Edit29", "Edit31", "Edit24",
    "Edit47", "Edit48", "Edit2", "Edit3", "Edit9", "Edit34", "Edit35", "Edit40", "Edit41",
    "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
    "CheckBox8", "CheckBox11", "CheckBox12", "CheckBox13", "CheckBox14", "RadioButton2",
    "Edit1",
    "E1", "E2", "E4", "E6", "E7", "E10", "E11", "E12", "E14", "EE5", "EE8", "EE9", "EMaskan", "Edit4",
    "Edit16", "Edit18", "Edit20", "Edit21", "Edit22", "Edit23", "Edit25", "Edit32", "Edit37",
    "Edit38", "Edit45", "Edit56", "E16",
};

}  // namespace

std::string_view controlName(Control c) { return kNames[static_cast<std::size_t>(c)]; }

std::optional<Control> controlByName(std::string_view name) {
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<Control>(it - kNames.begin());
}

ControlKind controlKind(Control c) {
  if (c == Control::ComboBox2 || c == Control::ComboBox3) return ControlKind::Combo;
  if (c >= Control::CheckBox1 && c <= Control::RadioButton2) return ControlKind::Check;
  return ControlKind::Text;
}

PlainControls::PlainControls() {
  selection_.fill(-1);
  // Decree inputs that the window opens with "0" (or "20" for the
  // "خاص" percentage); everything else starts empty.
  for (Control c : {Control::Edit13, Control::Edit8, Control::Edit44, Control::Edit10,
                    Control::Edit12, Control::Edit27, Control::Edit28, Control::Edit29,
                    Control::Edit31, Control::Edit24, Control::Edit47, Control::Edit48,
                    Control::Edit2, Control::Edit3, Control::Edit9, Control::Edit34,
                    Control::Edit35, Control::Edit40, Control::Edit41}) {
    texts_[index(c)] = "0";
  }
  texts_[index(Control::Edit6)] = "20";
  for (auto c = static_cast<std::size_t>(Control::E1); c < static_cast<std::size_t>(Control::E16); ++c) {
    texts_[c] = "0";
  }
  for (Control c : {Control::CheckBox1, Control::CheckBox3, Control::CheckBox5,
                    Control::CheckBox6, Control::CheckBox7}) {
    checks_[index(c)] = true;
  }
}

std::optional<std::string> PlainControls::saveBaseData(const BaseDataLines& lines) {
  if (!saveFailure_.empty()) return saveFailure_;
  saved_ = lines;
  ++saves_;
  return std::nullopt;
}

}  // namespace vestara::calc
