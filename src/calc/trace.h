// The worked lines of one pass: every step the pass takes, in order, with
// the formula in Persian words and with this decree's own numbers.
//
// A step names the field it sets (`Fsh`), holds the operation that made it
// as a list of operands evaluated left to right as doubles (a parenthesised
// part is a group, evaluated first), the value the pass stored and the
// branch that chose the formula (a ticked box, a clamp at 0, the top-up).
// The operands are the pass's own doubles, so evaluating the operation gives
// the stored value bit for bit; the lines for people are made from the same
// operands, so the words and the numbers cannot drift apart.
//
// The pass fills a trace only when it is given one; without one it records
// nothing and builds nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "state.h"

namespace vestara::calc {

enum class Op : std::uint8_t { First, Add, Sub, Mul, Div };

/// How a number is written: an amount in rials ("#,##0") or a plain number
/// (a percentage, a count, a constant of a formula).
enum class Figure : std::uint8_t { Amount, Number };

struct Operand {
  Op op = Op::First;           // how it joins what stands before it
  double value = 0;            // for a group, the group's result
  std::string_view words;      // its Persian name; empty for a constant
  Figure figure = Figure::Number;
  std::vector<Operand> group;  // not empty: a parenthesised part
};

/// What chose the formula of a step.
enum class Branch : std::uint8_t {
  None,
  Ticked,          // `control` is ticked
  Unticked,        // `control` is not ticked
  ZeroText,        // `control` holds "0", so the step is left out
  ClampedAtZero,   // the formula gave less than 0
  Capped,          // the formula gave more than its ceiling
  ToppedUp,        // the total was below the minimum salary and benefits
  NotToppedUp,     // the total reached the minimum
  ModeChosen,      // the allowance mode of `control`'s percentage is chosen
  ModeNotChosen,   // it is not: its percentage is held at 0
  SocialSecurity,  // the insurance fund is social security
};

struct Step {
  std::string_view field;  // the state field set: "Fsh", "Koll", "X"
  std::string_view part;   // the decree component it explains: the field
                           // itself, or the component an intermediate serves
  std::string_view words;  // the field's Persian name in this step
  Figure figure = Figure::Amount;
  double value = 0;        // what the pass stored in the field
  std::vector<Operand> operation;
  Branch branch = Branch::None;
  Control control = Control::Edit1;  // for the branches that name a control
};

class Trace {
 public:
  void clear() { steps_.clear(); }
  void add(Step step) { steps_.push_back(std::move(step)); }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

/// The operation evaluated left to right as doubles, each group first.
double evaluate(const std::vector<Operand>& operation);

/// "فوق العاده شغل = حقوق مبنا × درصد فوق العاده شغل ÷ 100"
std::string wordsLine(const Step& step);
/// "74,000,000 × 50 ÷ 100 = 37,000,000": whole amounts as "#,##0", others
/// exactly ("1,851.75"); a result that is not whole also shows its rounding.
std::string numbersLine(const Step& step);
/// What chose the formula, in Persian; empty for `Branch::None`.
std::string noteText(const Step& step);
/// The whole worked line: words, numbers, and the note in brackets.
std::string stepText(const Step& step);

/// A number as the worked lines write it (see numbersLine).
std::string figureText(double value, Figure figure);

/// A field the trace knows: its name, where it lives in the state, its
/// Persian name and how its values are written.
struct TracedField {
  std::string_view name;
  double State::*member;
  std::string_view words;
  Figure figure;
};
/// Every field a step may set or an operand may name.
const std::vector<TracedField>& tracedFields();
/// The row of `name`; nullptr when the trace does not know it.
const TracedField* tracedField(std::string_view name);

/// A decree component as the worked lines show it, with the group of the
/// decree it belongs to.
struct ExplainedPart {
  std::string_view part;   // a field name: "Fsh"
  std::string_view group;  // "حقوق", "فوق العاده های شغل، جذب و ویژه", ...
};
/// Every part a step may explain, in the components' listed order
/// (components.h): grouped, and within a group in the order the report
/// prints the components. Sanavat is shown under San (the increase the
/// panel shows), JG under Fj, the incentive chains under TTashvigi and the
/// shift-work ceiling under Nobat.
const std::vector<ExplainedPart>& explainedParts();
/// The steps that explain `part`, in the order the pass took them.
std::vector<const Step*> stepsOf(const Trace& trace, std::string_view part);

}  // namespace vestara::calc
