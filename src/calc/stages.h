// Internal: the stages of the pass and the reader they share.
#pragma once

#include <string>

#include "controls.h"
#include "pass.h"
#include "state.h"
#include "trace_build.h"

namespace vestara::calc::detail {

/// Thrown by a stage to end the pass; `runPass` turns it into its Outcome.
struct PassStopped {
  Outcome outcome;
};

/// Reads and converts the controls' texts for the stages; a failed
/// conversion ends the pass with the conversion's message.
class Reader {
 public:
  explicit Reader(Controls& controls) : controls_(controls) {}

  double decimalTrimmed(Control c) const;
  double decimalAsTyped(Control c) const;
  std::int32_t wholeTrimmed(Control c) const;
  std::int32_t wholeAsTyped(Control c) const;
  /// The trimmed text is neither "0" nor empty.
  bool holdsNonZeroText(Control c) const;
  bool checked(Control c) const { return controls_.isChecked(c); }
  int selected(Control c) const { return controls_.selectedIndex(c); }
  Controls& controls() const { return controls_; }

 private:
  Controls& controls_;
};

[[noreturn]] void stop(Stop kind, std::string message, Control focus = Control::Edit11);

// The computing stages record their steps through `r`; each tests `r.on()`
// first, so an untraced pass builds nothing.
void readInputs(State& s, const Reader& in);  // reset .. decree inputs
void computeSeniority(State& s, const Reader& in, const Recorder& r);  // base salary and seniority
void computeIncentive(State& s, const Reader& in, const Recorder& r);  // incentive-group difference
void computeSalaryAndAttraction(State& s, const Reader& in, const Recorder& r);  // allowances, first step
void computeConditions(State& s, const Reader& in, const Recorder& r);  // condition and welfare allowances
void computeSpecialAllowances(State& s, const Reader& in, const Recorder& r);  // allowances, second step
void computeTotal(State& s, const Reader& in, const Recorder& r);  // differences, top-up, housing, total

}  // namespace vestara::calc::detail
