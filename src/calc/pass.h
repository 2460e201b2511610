// One press of "محاسبه حکم": the whole decree calculation.
//
// The pass runs these stages in order over the calculation state, reading
// the controls' texts at the moment each stage needs them:
//   1. inputs     reset, empty the name box, required tests, "0" fills,
//                 base-data conversion, base-data save, decree inputs
//   2. seniority  salary repair, base salary, seniority increase with its
//                 doubling and incentive seniority, border and article-26
//   3. incentive  the incentive-group difference (two priced chains)
//   4. allowances first step: salary, job, prominence, minimum-receipt
//                 difference, attraction with its judicial share
//   5. conditions climate, devotion, hardship, shift work, service place,
//                 radiation, deprived region, living facilities, family, children
//   6. allowances second step: note-12 differences, special, "مخصوص",
//                 "خاص", operational areas
//   7. total      article-6 sum, difference, total, top-up, housing
// Every formula runs left to right as written and is stored as a double
// before the next one reads it. The pass stops at the first failure; what it
// did until then stays done.
#pragma once

#include <string>

#include "controls.h"
#include "state.h"
#include "trace.h"

namespace vestara::calc {

enum class Stop {
  None,        // the pass ran to its end
  Check,       // an input test failed: show `message`, then focus `focus`
  Conversion,  // a text is not a number: show `message`
  Save,        // the base data could not be saved: show `message` (the reason)
  Overflow,    // an amount grew beyond what a double holds: show `message`
};

struct Outcome {
  Stop stop = Stop::None;
  std::string message;
  Control focus = Control::Edit11;  // Stop::Check: the input to focus;
                                    // Stop::Conversion: the input whose text failed

  bool ok() const { return stop == Stop::None; }
};

/// Runs the pass over `controls` into `state`. Never throws for bad input.
/// With a `trace`, also records every step of the calculation there (it is
/// emptied first); a pass that stops early leaves the steps done until then,
/// one that overflows leaves none.
Outcome runPass(State& state, Controls& controls, Trace* trace = nullptr);

/// Message when the incentive groups reach below group 1 or above group 20.
extern const char* const kIncentiveRangeMessage;
/// Message when a computed amount is too large to hold.
extern const char* const kOverflowMessage;

}  // namespace vestara::calc
