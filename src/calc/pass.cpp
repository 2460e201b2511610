/*
 * Holds the stop messages, the Reader's conversions and runPass, which calls the stages in order.
 * A stage ends the pass by throwing PassStopped through stop, and runPass turns that into its
 * Outcome. After the stages, runPass rejects a state holding an infinite or NaN value.
 */
#include "pass.h"

#include <cmath>

#include "components.h"
#include "convert.h"
#include "stages.h"

namespace vestara::calc {

const char* const kIncentiveRangeMessage =
    "تعداد گروه های تشویقی با گروه مستخدم جور نیست: گروه پس از کسر گروه های تشویقی باید بین 1 تا 20 باشد";
const char* const kOverflowMessage =
    "مبالغ محاسبه شده بیش از اندازه بزرگ است؛ اطلاعات پایه و ورودی ها را بررسی کنید";

namespace detail {

void stop(Stop kind, std::string message, Control focus) {
  throw PassStopped{Outcome{kind, std::move(message), focus}};
}

double Reader::decimalTrimmed(Control c) const {
  const std::string text = controls_.text(c);
  const std::string_view t = trimmed(text);
  // A failed parse reaches stop, which never returns, so no value is needed after it. The control
  // becomes the outcome's focus.
  if (auto v = parseDecimal(t)) return *v;
  stop(Stop::Conversion, decimalError(t), c);
}

double Reader::decimalAsTyped(Control c) const {
  const std::string text = controls_.text(c);
  // Unlike decimalTrimmed, this parses the control's text with any surrounding spaces kept.
  if (auto v = parseDecimal(text)) return *v;
  stop(Stop::Conversion, decimalError(text), c);
}

std::int32_t Reader::wholeTrimmed(Control c) const {
  const std::string text = controls_.text(c);
  const std::string_view t = trimmed(text);
  if (auto v = parseWhole(t)) return *v;
  stop(Stop::Conversion, wholeError(t), c);
}

std::int32_t Reader::wholeAsTyped(Control c) const {
  const std::string text = controls_.text(c);
  if (auto v = parseWhole(text)) return *v;
  stop(Stop::Conversion, wholeError(text), c);
}

bool Reader::holdsNonZeroText(Control c) const {
  const std::string text = controls_.text(c);
  const std::string_view t = trimmed(text);
  // Only the exact text "0" counts as zero, so "0.0" or "00" return true.
  return !t.empty() && t != "0";
}

}  // namespace detail

namespace {

bool allFinite(const State& s) {
  for (const auto& c : kComponents) {
    if (!std::isfinite(s.*c.field)) return false;
  }
  // The incentive chains are not in kComponents, so they are tested here by name.
  for (double v : {s.X, s.S, s.Y, s.Z1, s.M, s.N, s.M2, s.M1, s.C1, s.K, s.V, s.J, s.S2, s.S1}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

Outcome runPass(State& state, Controls& controls, Trace* trace) {
  using namespace detail;
  const Reader in(controls);
  const Recorder r(trace);
  // The trace is emptied before the first stage, so an early stop leaves only this pass's steps.
  if (trace) trace->clear();
  try {
    readInputs(state, in);
    computeSeniority(state, in, r);
    computeIncentive(state, in, r);
    computeSalaryAndAttraction(state, in, r);
    computeConditions(state, in, r);
    computeSpecialAllowances(state, in, r);
    computeTotal(state, in, r);
  } catch (const PassStopped& stopped) {
    return stopped.outcome;
  }
  // Finite inputs can still multiply past the largest double; such a decree
  // is meaningless, so nothing infinite is left in the state to be shown.
  if (!allFinite(state)) {
    // This clears every computed component, so none of the infinite values remains to be shown.
    state.reset();
    if (trace) trace->clear();
    return Outcome{Stop::Overflow, kOverflowMessage, Control::Edit11};
  }
  return Outcome{};
}

}  // namespace vestara::calc
