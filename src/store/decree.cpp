/*
 * Converts between a decree's stored input texts and the calculator's controls, and builds decrees
 * from a calculation pass. The input list is the control table filtered to input kinds and built
 * once; inputIndex maps a control to its place in it, and readInputs, applyInputs and every
 * InputTexts share that order. computeDecree loads base data and inputs into PlainControls, runs
 * the pass and hands the result to decreeFromPass, which stamps time, version, fingerprint and
 * base texts. nextYearInputs derives the following year's inputs from a stored decree.
 */
#include "decree.h"

#include <algorithm>
#include <ctime>

#include "calc/fingerprint.h"
#include "calc/text_forms.h"
#include "calc/window_rules.h"

namespace vestara::store {
namespace {

using calc::Control;
using calc::ControlKind;

// Only these four kinds are stored with a decree; a control of any other kind is left out of
// inputList.
bool isInput(ControlKind kind) {
  return kind == ControlKind::InputEdit || kind == ControlKind::CheckBox || kind == ControlKind::Radio ||
         kind == ControlKind::Combo;
}

const std::vector<Control>& inputList() {
  // Built on the first call, in control-table order; the schema's decree columns follow this same
  // order.
  static const std::vector<Control> list = [] {
    std::vector<Control> out;
    for (const auto& row : calc::controlTable()) {
      if (isInput(row.kind)) out.push_back(row.control);
    }
    return out;
  }();
  return list;
}

std::size_t inputIndex(Control c) {
  // One slot per control: the control's place in inputList, or -1 for a control that is not an
  // input.
  static const std::array<int, calc::kControlCount> index = [] {
    std::array<int, calc::kControlCount> out;
    out.fill(-1);
    const auto& list = inputList();
    for (std::size_t i = 0; i < list.size(); ++i) out[static_cast<std::size_t>(list[i])] = static_cast<int>(i);
    return out;
  }();
  // For a non-input, the -1 converts to the largest size_t, so inputText's at() throws
  // std::out_of_range instead of reading another control's text.
  return static_cast<std::size_t>(index[static_cast<std::size_t>(c)]);
}

// At most three characters, so the range is -99 to 999: "-1" and "12" read, while "1234", "-" and
// "1a" give nothing.
std::optional<int> smallInt(const std::string& s) {
  if (s.empty() || s.size() > 3) return std::nullopt;
  int v = 0;
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (negative) i = 1;
  if (i == s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

// The grouping commas of amountText are removed so that the text reads back as a plain number.
std::string wholeRials(double value) {
  std::string text = calc::amountText(value);
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

}  // namespace

std::span<const Control> inputControls() { return inputList(); }

InputTexts readInputs(const calc::Controls& controls) {
  InputTexts out;
  out.reserve(inputList().size());
  for (Control c : inputList()) {
    switch (calc::controlKind(c)) {
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        out.emplace_back(controls.isChecked(c) ? "1" : "0");
        break;
      case ControlKind::Combo:
        // The list's item index as text; "-1" means nothing is chosen.
        out.push_back(std::to_string(controls.selectedIndex(c)));
        break;
      default:
        out.push_back(controls.text(c));
        break;
    }
  }
  return out;
}

void applyInputs(const InputTexts& inputs, calc::PlainControls& controls) {
  const auto& list = inputList();
  // Stops at the shorter of the two lists, so a shorter stored list leaves the later controls as
  // they were.
  for (std::size_t i = 0; i < list.size() && i < inputs.size(); ++i) {
    const Control c = list[i];
    switch (calc::controlKind(c)) {
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        // Any text other than "1" or "0" leaves the tick unchanged.
        if (inputs[i] == "1" || inputs[i] == "0") controls.setChecked(c, inputs[i] == "1");
        break;
      case ControlKind::Combo:
        // An unreadable index leaves the selection unchanged; the range is not checked here.
        if (const auto v = smallInt(inputs[i])) controls.select(c, *v);
        break;
      default:
        controls.setText(c, inputs[i]);
        break;
    }
  }
}

const std::string& inputText(const InputTexts& inputs, Control control) { return inputs.at(inputIndex(control)); }
std::string& inputText(InputTexts& inputs, Control control) { return inputs.at(inputIndex(control)); }

std::string rosterCell(Control control, const std::string& stored) {
  if (calc::controlKind(control) != ControlKind::Combo) return stored;
  const auto v = smallInt(stored);
  // Nothing chosen ("-1") or an unreadable text becomes an empty cell.
  if (!v || *v < 0) return "";
  // ComboBox2 is stored zero-based and written one-based, so stored "0" becomes "1" and "19"
  // becomes "20"; other lists keep their index.
  return std::to_string(control == Control::ComboBox2 ? *v + 1 : *v);
}

double Decree::component(std::string_view name) const {
  for (std::size_t i = 0; i < calc::kComponents.size(); ++i) {
    // A linear search by name; an unknown name yields 0.
    if (calc::kComponents[i].name == name) return components[i];
  }
  return 0;
}

calc::State stateOf(const Decree& decree) {
  calc::State s;
  for (std::size_t i = 0; i < calc::kComponents.size(); ++i) s.*calc::kComponents[i].field = decree.components[i];
  return s;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  // gmtime_r gives UTC whatever the machine's zone; the 20-character form fits the 32-byte buffer.
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

Decree decreeFromPass(std::string employee, int year, const calc::Controls& controls, const calc::State& state,
                      const calc::Outcome& outcome) {
  Decree d;
  d.employee = std::move(employee);
  d.year = year;
  d.inputs = readInputs(controls);
  // On failure the components stay zero and the total stays empty; only the message is kept.
  if (outcome.ok()) {
    for (std::size_t i = 0; i < calc::kComponents.size(); ++i) d.components[i] = state.*calc::kComponents[i].field;
    d.total = calc::totalText(state.Koll);
  } else {
    d.failure = outcome.message;
  }
  d.madeAt = utcNow();
  d.version = std::string(calc::programVersion());
  // The fingerprint and base texts are read from the controls as the pass left them, so they
  // describe what was computed.
  d.fingerprint = calc::decreeFingerprint(controls);
  for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) d.base[i] = controls.text(calc::kBaseDataControls[i]);
  return d;
}

Decree computeDecree(std::string employee, int year, const calc::BaseDataLines& base, const InputTexts& inputs) {
  calc::PlainControls controls;
  for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) controls.setText(calc::kBaseDataControls[i], base[i]);
  applyInputs(inputs, controls);
  calc::State state;
  // runPass fills `state`; its outcome decides whether components or a failure are recorded.
  const calc::Outcome outcome = calc::runPass(state, controls);
  return decreeFromPass(std::move(employee), year, controls, state, outcome);
}

InputTexts nextYearInputs(const Decree& previous) {
  // Starts from a copy of every input and rewrites only these four entries; each must be an input
  // control, or inputText throws.
  InputTexts next = previous.inputs;
  inputText(next, Control::EHGabl) = wholeRials(previous.component("Mabna"));
  inputText(next, Control::EAGabl) = wholeRials(previous.component("San"));
  inputText(next, Control::Edit34) = "0";
  inputText(next, Control::Edit35) = "0";
  return next;
}

}  // namespace vestara::store
