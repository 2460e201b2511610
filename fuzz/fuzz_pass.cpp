// A whole press with every control text, tick and selection from the fuzzer.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "require.h"

#include "calc/components.h"
#include "calc/pass.h"
#include "calc/results.h"
#include "calc/trace.h"

namespace {

using namespace vestara::calc;

// The size check comes first, so compare is never called with a start position past the end of s.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The texts a Stop::Check outcome may carry, besides kIncentiveRangeMessage; any other text fails
// the input.
const char* const kCheckMessages[] = {
    "ضریب سال جدید را وارد کنید",
    "درصد افزایش حقوق سال جدید را وارد کنید",
    "کمترین حقوق اعلامی سال جدید را وارد کنید",
    "کمترین حقوق موثر در سال جدید را وارد کنید",
    "حداقل حقوق و مزایا در سال جدید را وارد کنید",
    "مبلغ حق عائله مندی در سال جدید را وارد کنید",
    "مبلغ حق اولاد در سال جدید را وارد کنید",
    "گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید",
    "درصد فوق العاده شغل سال جدید را وارد کنید",
    "درصد فوق العاده جذب را برای سال جدید وارد کنید",
    "سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید",
};

// Mostly numbers, so the fuzzer reaches the formulas and not only the errors.
std::string someText(FuzzedDataProvider& in) {
  // Picks one of four forms: raw bytes up to 24 long, an integer within plus or minus 10^11, a
  // small integer from 0 to 120, or a decimal such as "4521.7".
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeRandomLengthString(24);
    case 1: return std::to_string(in.ConsumeIntegralInRange<long long>(-100000000000LL, 100000000000LL));
    case 2: return std::to_string(in.ConsumeIntegralInRange(0, 120));
    default: return std::to_string(in.ConsumeIntegralInRange(0, 999999)) + "." + std::to_string(in.ConsumeIntegralInRange(0, 99));
  }
}

// The traced pass computes what the untraced one did, and its steps are the
// pass's own numbers: each re-evaluates to its value bit for bit, the last
// step of each field holds the field's final value, every component has one.
void requireFaithfulTrace(const PlainControls& before, const State& untraced, Stop stop) {
  // A copy of the controls from before the untraced press, because runPass changes the form (it
  // empties Edit1).
  PlainControls form = before;
  State s;
  Trace trace;
  // A fresh State, while the untraced one carries over from the first press, so bit equality also
  // requires that a press does not depend on what an earlier press left in State.
  const Outcome o = runPass(s, form, &trace);
  require(o.stop == stop, "the traced pass ended differently");
  // Comparing bit patterns tells 0 from -0 and lets equal NaNs match, which == would not.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const TracedField& f : tracedFields()) {
    require(bits(s.*f.member) == bits(untraced.*f.member), "tracing changed a value");
  }
  // The steps are checked only for a pass that ran through to the end.
  if (!o.ok()) return;
  std::map<std::string_view, double> last;
  for (const Step& step : trace.steps()) {
    require(tracedField(step.field) != nullptr, "a step sets an unknown field");
    require(bits(evaluate(step.operation)) == bits(step.value), "a step does not re-evaluate to its value");
    // A later step of a field overwrites an earlier one, so last holds the field's final traced
    // value.
    last[step.field] = step.value;
  }
  for (const auto& [field, value] : last) {
    require(bits(value) == bits(s.*tracedField(field)->member), "a field's last step is not its value");
  }
  for (const auto& c : kComponents) require(last.count(c.name) == 1, "a component has no step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes are consumed in the order of the control table, so the same input always builds the
  // same form.
  FuzzedDataProvider in(data, size);
  PlainControls form;
  for (const ControlInfo& row : controlTable()) {
    const Control c = row.control;
    switch (row.kind) {
      case ControlKind::BaseDataEdit:
      case ControlKind::InputEdit:
      case ControlKind::NameEdit:
        // An edit box gets a text only on a true bool; otherwise it keeps its default.
        if (in.ConsumeBool()) form.setText(c, someText(in));
        break;
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        form.setChecked(c, in.ConsumeBool());
        break;
      case ControlKind::Combo:
        // Negative indexes are included; ComboBox2 is tried up to 21 and every other combo up to
        // 2.
        form.select(c, in.ConsumeIntegralInRange(-2, c == Control::ComboBox2 ? 21 : 2));
        break;
      case ControlKind::Result:
        break;
    }
  }
  // One value in sixteen (0 out of 0..15) makes every save fail with "disk full".
  const bool saveFails = in.ConsumeIntegralInRange(0, 15) == 0;
  if (saveFails) form.failSavesWith("disk full");

  State s;
  // Two presses on the same State and form, so every property must hold again after a first press.
  for (int press = 0; press < 2; ++press) {
    const PlainControls before = form;
    const Outcome o = runPass(s, form);
    requireFaithfulTrace(before, s, o.stop);
    require(form.text(Control::Edit1).empty(), "the name box was not emptied");
    switch (o.stop) {
      case Stop::None: {
        for (const auto& c : kComponents) require(std::isfinite(s.*c.field), "a component is not finite");
        // When CheckBox3 is checked, Maskan is part of Koll, so it is subtracted to get the total
        // before housing.
        const double beforeHousing = s.Koll - (form.isChecked(Control::CheckBox3) ? s.Maskan : 0);
        // The top-up lifts the total to the minimum before housing is added.
        // (Taking housing back out of the total can be off by its last bits.)
        const double scale = std::fmax(std::fabs(s.P5), std::fmax(std::fabs(s.Maskan), std::fabs(s.Koll)));
        // The slack is relative to the largest of the three, so with Koll at 2e8 a shortfall of up
        // to 2e-4 is accepted.
        require(beforeHousing >= s.P5 || s.P5 - beforeHousing <= scale * 1e-12,
                "the total before housing is below the minimum");
        require(s.TTashvigi >= 0 && s.Th >= 0 && s.MTafavot >= 0 && s.MMT >= 0, "a clamped amount is negative");
        require(s.GM >= 1 && s.GM <= 20, "group outside the table");
        const auto shown = shownResults(s, form.isChecked(Control::RadioButton2));
        // E16, carrying the total, must be the last result shown, and its text must end in the
        // rial suffix.
        require(shown.back().control == Control::E16 && endsWith(shown.back().text, " ریال"),
                "the total is not written last");
        break;
      }
      case Stop::Check: {
        bool known = o.message == kIncentiveRangeMessage;
        for (const char* m : kCheckMessages) known = known || o.message == m;
        require(known, "an unknown check message");
        break;
      }
      case Stop::Conversion:
        require(o.message.front() == '\'' && (endsWith(o.message, "' is not a valid floating point value") ||
                                              endsWith(o.message, "' is not a valid integer value")),
                "an unknown conversion message");
        break;
      case Stop::Save:
        require(saveFails && o.message == "disk full", "a save failed that should not have");
        // Mabna and Koll still being zero shows that computing stops at the failed save.
        require(s.Mabna == 0 && s.Koll == 0, "something was computed after a failed save");
        break;
      case Stop::Overflow:
        require(o.message == kOverflowMessage, "an unknown overflow message");
        // An overflow must leave every component at zero.
        for (const auto& c : kComponents) require(s.*c.field == 0, "an overflow left amounts in the state");
        break;
    }
  }
  return 0;
}
