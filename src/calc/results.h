// The show-results step: which result control gets which text, in the order
// the results panel is written. The total `E16` comes last, so a shown total
// always stands beside components that were all written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

/// The component a result control shows, as the worked lines name it
/// (trace.h): "Fsh" for `E4`, "Koll" for the total `E16`, the attraction
/// allowance "Fj" for `EE5`; empty for a control that is not a result.
std::string_view shownPart(Control c, bool mokhasesMode);

}  // namespace vestara::calc
