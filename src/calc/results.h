// The show-results step: which result control gets which text, in the order
// the results panel is written. The total `E16` comes last, so a shown total
// always stands beside components that were all written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controls.h"
#include "state.h"

namespace vestara::calc {

struct ShownValue {
  Control control;
  std::string text;
  std::optional<std::string> hint;  // the exact-value hint, for the controls that carry one
};

/// `mokhasesMode`: the "مخصوص" allowance mode is selected (`RadioButton2`).
std::vector<ShownValue> shownResults(const State& s, bool mokhasesMode);

}  // namespace vestara::calc
