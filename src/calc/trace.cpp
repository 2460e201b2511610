/*
 * Renders recorded steps as Persian worked lines and keeps the field table that names them.
 * makeFields builds that table once for tracedFields, and Expr::of and Recorder::step look names
 * up in it, aborting on one it lacks. Expr::join turns formula operators into a left-to-right
 * operand list that evaluate replays. stepText, wordsLine and numbersLine write those same
 * operands twice, once by name and once by figure. explainedParts and stepsOf let a report gather
 * the steps under each listed component.
 */
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "components.h"
#include "text_forms.h"
#include "trace_build.h"

namespace vestara::calc {
namespace {

using F = Figure;

// Persian names of the fields: for the converted inputs the caption of the
// box they come from, for the components their one name (components.h), for
// the intermediates of the formulas names of their own.
std::vector<TracedField> makeFields() {
  auto box = [](Control c) { return captionWords(c); };
  std::vector<TracedField> fields = {
      // Inputs as the formulas read them.
      {"Z", &State::Z, box(Control::Edit11), F::Amount},
      {"HH", &State::HH, box(Control::Edit14), F::Amount},
      {"HM", &State::HM, box(Control::Edit15), F::Amount},
      {"P5", &State::P5, box(Control::Edit17), F::Amount},
      {"HP", &State::HP, box(Control::EHGabl), F::Amount},
      {"SG", &State::SG, box(Control::EAGabl), F::Amount},
      {"HG", &State::HG, "حقوق مبنا و افزایش سنواتی حکم قبلی", F::Amount},
      {"DZ", &State::DZ, box(Control::Edit26), F::Number},
      {"DFSH", &State::DFSH, box(Control::Edit5), F::Number},
      {"DFJ", &State::DFJ, box(Control::Edit7), F::Number},
      {"DFv", &State::DFv, box(Control::Edit8), F::Number},
      {"DFM", &State::DFM, box(Control::Edit27), F::Number},
      {"DFMA", &State::DFMA, box(Control::Edit10), F::Number},
      {"Tatbig", &State::Tatbig, box(Control::Edit41), F::Amount},
      {"Tadil", &State::Tadil, box(Control::Edit40), F::Amount},

      // The incentive-group difference: a chain on the lower group and one
      // on the employee's group. X ends as the shift-work ceiling and S as
      // the attraction of the employee's group; their first uses are named
      // in their steps.
      {"X", &State::X, "سقف فوق العاده نوبت کاری", F::Amount},
      {"S", &State::S, "جذب گروه مستخدم", F::Amount},
      {"Y", &State::Y, "شغل و برجستگی گروه پایین تر", F::Amount},
      {"Z1", &State::Z1, "مبنا با شغل و برجستگی گروه پایین تر", F::Amount},
      {"M", &State::M, "جذب گروه پایین تر", F::Amount},
      {"N", &State::N, "جمع گروه پایین تر بدون ویژه", F::Amount},
      {"M2", &State::M2, "ویژه گروه پایین تر", F::Amount},
      {"M1", &State::M1, "جمع گروه پایین تر", F::Amount},
      {"C1", &State::C1, "حقوق مبنای گروه مستخدم", F::Amount},
      {"K", &State::K, "شغل و برجستگی گروه مستخدم", F::Amount},
      {"V", &State::V, "مبنا با شغل و برجستگی گروه مستخدم", F::Amount},
      {"J", &State::J, "جمع گروه مستخدم بدون ویژه", F::Amount},
      {"S2", &State::S2, "ویژه گروه مستخدم", F::Amount},
      {"S1", &State::S1, "جمع گروه مستخدم", F::Amount},
  };
  // Component rows follow the fixed rows. tracedField returns the first row whose name matches, so
  // a component named like a fixed row would be found as the fixed row.
  for (const Component& c : kComponents) fields.push_back({c.name, c.field, c.words, F::Amount});
  return fields;
}

std::string_view opText(Op op) {
  switch (op) {
    // The first operand has nothing before it, so it takes no sign.
    case Op::First: return "";
    case Op::Add: return " + ";
    case Op::Sub: return " - ";
    case Op::Mul: return " × ";
    case Op::Div: return " ÷ ";
  }
  return "";
}

// NaN and infinities are not whole, so they take the exact form; 1851.75 is not whole because its
// trunc is 1851.
bool isWhole(double v) { return std::isfinite(v) && std::trunc(v) == v; }

// The shortest exact text with its whole part grouped by ",".
std::string groupedExact(double value) {
  std::string s = exactText(value);
  // Exponent forms are returned ungrouped.
  if (s.find_first_of("eE") != std::string::npos) return s;
  const std::size_t begin = s[0] == '-' ? 1 : 0;
  std::size_t end = s.find('.');
  if (end == std::string::npos) end = s.size();
  // Commas go in from the decimal point leftward, so the positions still to be used stay valid.
  // "-1234567.5" gets one at index 5, then at 2, giving "-1,234,567.5"; begin keeps the sign out
  // of the count.
  for (std::size_t i = end; i > begin + 3; i -= 3) s.insert(i - 3, ",");
  return s;
}

enum class Side { Words, Numbers };

// Groups are bracketed on both sides. Outside a group, the words side writes the operand's name
// and falls back to its figure only for a nameless constant; the numbers side always writes the
// figure.
void appendOperands(std::string& out, const std::vector<Operand>& ops, Side side) {
  for (const Operand& o : ops) {
    out += opText(o.op);
    if (!o.group.empty()) {
      out += '(';
      appendOperands(out, o.group, side);
      out += ')';
    } else if (side == Side::Words && !o.words.empty()) {
      out += o.words;
    } else {
      out += figureText(o.value, o.figure);
    }
  }
}

std::string operandsText(const std::vector<Operand>& ops, Side side) {
  std::string out;
  appendOperands(out, ops, side);
  return out;
}

std::string resultText(const Step& step) {
  std::string out = figureText(step.value, step.figure);
  // A fractional amount is followed in brackets by its rounded rials: 1851.75 shows as 1,851.75
  // with 1,852.
  if (step.figure == Figure::Amount && !isWhole(step.value)) {
    out += " (گرد شده: " + amountText(step.value) + ")";
  }
  return out;
}

// A box by its caption; the hidden box without one by its name.
std::string quoted(Control c) {
  const std::string_view words = captionWords(c);
  return "«" + std::string(words.empty() ? controlName(c) : words) + "»";
}

}  // namespace

const std::vector<TracedField>& tracedFields() {
  // Built on the first call and kept for the life of the program; C++ makes this initialisation
  // thread-safe.
  static const std::vector<TracedField> fields = makeFields();
  return fields;
}

const TracedField* tracedField(std::string_view name) {
  for (const TracedField& f : tracedFields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const std::vector<ExplainedPart>& explainedParts() {
  static const std::vector<ExplainedPart> parts = [] {
    std::vector<const Component*> listed;
    for (const Component& c : kComponents) {
      // Only components with a positive listed number take part, and they are ordered by that
      // number.
      if (c.listed > 0) listed.push_back(&c);
    }
    std::sort(listed.begin(), listed.end(),
              [](const Component* a, const Component* b) { return a->listed < b->listed; });
    std::vector<ExplainedPart> out;
    for (const Component* c : listed) out.push_back({c->name, groupWords(c->group)});
    return out;
  }();
  return parts;
}

// The pointers point into the trace's own vector, so they hold only until the trace is cleared or
// added to.
std::vector<const Step*> stepsOf(const Trace& trace, std::string_view part) {
  std::vector<const Step*> out;
  for (const Step& step : trace.steps()) {
    if (step.part == part) out.push_back(&step);
  }
  return out;
}

double evaluate(const std::vector<Operand>& operation) {
  // acc starts at 0 and Op::First replaces it. A group is recomputed from its own operands, not
  // from its stored value. [First 74,000,000, Mul 50, Div 100] gives 3,700,000,000, then
  // 37,000,000.
  double acc = 0;
  for (const Operand& o : operation) {
    const double v = o.group.empty() ? o.value : evaluate(o.group);
    switch (o.op) {
      case Op::First: acc = v; break;
      case Op::Add: acc = acc + v; break;
      case Op::Sub: acc = acc - v; break;
      case Op::Mul: acc = acc * v; break;
      case Op::Div: acc = acc / v; break;
    }
  }
  return acc;
}

std::string figureText(double value, Figure figure) {
  // Numbers are never grouped. Whole amounts use the rounding format, which leaves them unchanged,
  // and fractional amounts keep every digit with the whole part grouped.
  if (figure == Figure::Number) return exactText(value);
  return isWhole(value) ? amountText(value) : groupedExact(value);
}

std::string wordsLine(const Step& step) {
  return std::string(step.words) + " = " + operandsText(step.operation, Side::Words);
}

std::string numbersLine(const Step& step) {
  return operandsText(step.operation, Side::Numbers) + " = " + resultText(step);
}

std::string noteText(const Step& step) {
  switch (step.branch) {
    case Branch::None: return {};
    case Branch::Ticked: return quoted(step.control) + " زده شده است";
    case Branch::Unticked: return quoted(step.control) + " زده نشده است";
    case Branch::ZeroText: return quoted(step.control) + " صفر است";
    case Branch::ClampedAtZero: return "حاصل کمتر از صفر بود و صفر منظور شد";
    case Branch::Capped: return "حاصل بیش از سقف بود و سقف منظور شد";
    case Branch::ToppedUp: return "جمع کمتر از حداقل حقوق و مزایا بود و به آن رسانده شد";
    case Branch::NotToppedUp: return "جمع از حداقل حقوق و مزایا کمتر نیست";
    case Branch::ModeChosen: return "حالت " + quoted(step.control) + " انتخاب شده است";
    case Branch::ModeNotChosen: return "حالت " + quoted(step.control) + " انتخاب نشده است";
    case Branch::SocialSecurity: return "نوع بیمه «تامین اجتماعی» است";
  }
  return {};
}

// Each right-hand part is written only when it differs from the one before it. An unticked Khas
// step with operation 0 and value 0 has words "0", numbers "0" and result "0", so the line is just
// the name, "= 0" and the note.
std::string stepText(const Step& step) {
  const std::string words = operandsText(step.operation, Side::Words);
  const std::string numbers = operandsText(step.operation, Side::Numbers);
  const std::string result = resultText(step);
  std::string out = std::string(step.words) + " = " + words;
  if (numbers != words) out += " = " + numbers;
  if (result != numbers) out += " = " + result;
  if (const std::string note = noteText(step); !note.empty()) out += "؛ " + note;
  return out;
}

namespace detail {

// A constant has no name, so both sides show its digits.
Expr::Expr(double constant) { items_.push_back(Operand{Op::First, constant, {}, Figure::Number, {}}); }

Expr Expr::of(std::string_view field, double value) {
  const TracedField* f = tracedField(field);
  if (!f) std::abort();  // a stage names a field the table lacks: a programming error
  return named(f->words, value, f->figure);
}

Expr Expr::named(std::string_view words, double value, Figure figure) {
  Expr e;
  e.items_.push_back(Operand{Op::First, value, words, figure, {}});
  return e;
}

Expr Expr::box(Control c, double value, Figure figure) { return named(captionWords(c), value, figure); }

// A right-hand side of one operand just takes the operator; a longer one becomes a group, so a −
// (b + c) keeps its meaning. For base × 20 ÷ 100 no group forms, because top_ is Mul, not a sum,
// when ÷ arrives.
Expr Expr::join(Expr a, Op op, Expr b) {
  const bool product = op == Op::Mul || op == Op::Div;
  const bool sum = a.top_ == Op::Add || a.top_ == Op::Sub;
  // Left to right is how the formula runs; a sum that a product follows is
  // still put in brackets, so a reader who multiplies first reads it right.
  if (product && sum) {
    // The group's value is evaluate over the very operands it holds, so replaying the whole list
    // gives the same double.
    Operand g{Op::First, evaluate(a.items_), {}, Figure::Amount, std::move(a.items_)};
    a.items_.clear();
    a.items_.push_back(std::move(g));
  }
  if (b.items_.size() == 1) {
    b.items_.front().op = op;
    a.items_.push_back(std::move(b.items_.front()));
  } else {
    const double v = evaluate(b.items_);
    a.items_.push_back(Operand{op, v, {}, Figure::Amount, std::move(b.items_)});
  }
  // top_ holds the last operator, so the next join knows whether a sum stands before it.
  a.top_ = op;
  return a;
}

void Recorder::step(std::string_view field, double value, Expr operation, Branch branch,
                    Control control) const {
  const TracedField* f = tracedField(field);
  if (!f) std::abort();
  step(field, f->words, f->figure, value, std::move(operation), branch, control);
}

void Recorder::step(std::string_view field, std::string_view words, Figure figure, double value,
                    Expr operation, Branch branch, Control control) const {
  // Without a trace nothing is stored. An empty part from within makes the step explain its own
  // field.
  if (!trace_) return;
  trace_->add(Step{field, part_.empty() ? field : part_, words, figure, value,
                   std::move(operation).operands(), branch, control});
}

}  // namespace detail
}  // namespace vestara::calc
