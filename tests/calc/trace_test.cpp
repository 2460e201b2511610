/*
 * Tests the explanatory trace that runPass can record. A seeded generator fills a PlainControls
 * form with random entries, and the pass runs once with a Trace and once without. Every recorded
 * Step must re-evaluate to its stored value bit for bit. The last step of each field must equal
 * the State member it names, and every component must appear. Tracing must not change any result.
 * Further tests check that result boxes point at explained parts, that a stopped pass keeps its
 * steps while an overflowing one clears them, and how figures and operations are written.
 */
#include "calc/trace.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>

#include "calc/components.h"
#include "calc/pass.h"
#include "calc/results.h"
#include "calc/text_forms.h"
#include "calc/trace_build.h"

namespace vestara::calc {
namespace {

using C = Control;

// Compares doubles by their bit patterns, so 0.0 and -0.0 differ and a one-ulp rounding difference
// is caught.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Decrees a clerk might type, with the odd fraction, negative amount, empty
// optional box and every tick and mode, so every branch of the pass is taken.
class DecreeMaker {
 public:
  explicit DecreeMaker(unsigned seed) : rng_(seed) {}

  // Fields are filled in a fixed order from one engine, so a given seed always yields the same
  // sequence of forms.
  PlainControls next() {
    PlainControls f;
    f.setText(C::Edit11, whole(1, 200000));
    f.setText(C::Edit19, whole(0, 40));
    f.setText(C::Edit14, whole(0, 300000000));
    f.setText(C::Edit15, whole(0, 300000000));
    f.setText(C::Edit17, whole(0, 900000000));
    f.setText(C::EAele, amount());
    f.setText(C::EOlad, amount());
    // The group drawn here also bounds Edit12 below, which is at most group - 1.
    const int group = pick(1, 20);
    f.select(C::ComboBox2, group - 1);
    f.select(C::ComboBox3, pick(0, 1));
    f.setText(C::EHGabl, amount());
    f.setText(C::EAGabl, amount());
    f.setText(C::Edit26, whole(0, 9));
    f.setText(C::Edit5, percent());
    f.setText(C::Edit7, percent());
    for (C c : {C::Edit13, C::Edit8, C::Edit44, C::Edit27, C::Edit28, C::Edit29, C::Edit31,
                C::Edit24, C::Edit47, C::Edit48, C::Edit34}) {
      // About one box in four gets "" or "0" instead of a percentage, so both empty and zero text
      // reach the pass.
      f.setText(c, pick(0, 3) == 0 ? (pick(0, 1) ? "" : "0") : percent());
    }
    // The same coin sets RadioButton2 and decides which of Edit6 and Edit10 gets "0" and which
    // gets a percentage.
    const bool mokhases = pick(0, 1) == 1;
    f.setChecked(C::RadioButton2, mokhases);
    f.setText(mokhases ? C::Edit6 : C::Edit10, "0");
    f.setText(mokhases ? C::Edit10 : C::Edit6, percent());
    f.setText(C::Edit12, pick(0, 2) == 0 ? "0" : whole(0, group - 1));
    f.setText(C::Edit9, whole(0, 5));
    for (C c : {C::Edit2, C::Edit3, C::Edit35, C::Edit41}) f.setText(c, pick(0, 2) ? "0" : amount());
    f.setText(C::Edit40, pick(0, 1) ? "408600" : "0");
    for (C c : {C::CheckBox1, C::CheckBox2, C::CheckBox3, C::CheckBox5, C::CheckBox6, C::CheckBox7,
                C::CheckBox8, C::CheckBox11, C::CheckBox12, C::CheckBox13, C::CheckBox14}) {
      f.setChecked(c, pick(0, 1) == 1);
    }
    return f;
  }

 private:
  // uniform_int_distribution includes both ends, so pick(0, 1) is a fair coin and pick(0, 2) == 0
  // has a one-in-three chance.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string whole(int lo, int hi) { return std::to_string(pick(lo, hi)); }
  // Whole percentages up to 150, with a fraction of 0 to 99 appended one time in three, e.g.
  // "37.5" or "150".
  std::string percent() {
    std::string p = whole(0, 150);
    if (pick(0, 2) == 0) p += "." + whole(0, 99);
    return p;
  }
  // Up to 200,000,000, with a fraction one time in four and a minus sign one time in ten, so
  // negative and fractional amounts both occur.
  std::string amount() {
    std::string a = whole(0, 200000000);
    if (pick(0, 3) == 0) a += "." + whole(0, 999);
    if (pick(0, 9) == 0) a = "-" + a;
    return a;
  }
  std::mt19937 rng_;
};

// Over many decrees: the trace's numbers are the pass's own. Each step's
// operation evaluates to its value bit for bit; the last step of each field
// holds the field's final value; every component has a step, shown under one
// of the parts; and tracing changes nothing the pass computes.
TEST(TraceTest, EveryStepReEvaluatesToTheValueThePassStored) {
  // A fixed seed keeps the 3000 rounds repeatable, so the round number in a failure message leads
  // back to the same form.
  DecreeMaker maker(20240611);
  int passed = 0;
  std::set<Branch> branchesSeen;
  std::set<std::string_view> parts;
  for (const ExplainedPart& p : explainedParts()) parts.insert(p.part);
  for (int round = 0; round < 3000; ++round) {
    PlainControls form = maker.next();
    // The untraced run gets its own copy, so both runs start from identical input.
    PlainControls plainForm = form;
    State traced, plain;
    Trace trace;
    const Outcome o = runPass(traced, form, &trace);
    // Both runs must stop for the same reason; forms that stop early are then skipped, but only
    // after this check.
    ASSERT_EQ(runPass(plain, plainForm).stop, o.stop) << round;
    if (!o.ok()) continue;
    ++passed;

    // Later steps for a field overwrite earlier ones, leaving the final step of each field.
    std::map<std::string_view, const Step*> last;
    for (const Step& step : trace.steps()) {
      ASSERT_NE(tracedField(step.field), nullptr) << step.field;
      ASSERT_TRUE(parts.count(step.part)) << step.part << " is not shown";
      if (const Component* c = component(step.field)) {
        ASSERT_EQ(step.part, explainedIn(*c)) << step.field;  // as the table says
      }
      ASSERT_EQ(bits(evaluate(step.operation)), bits(step.value))
          << "round " << round << ": " << stepText(step);
      last[step.field] = &step;
      branchesSeen.insert(step.branch);
    }
    for (const auto& [field, step] : last) {
      // tracedField maps the field name to a pointer to a State member, read here from the traced
      // state.
      const double stored = traced.*tracedField(field)->member;
      ASSERT_EQ(bits(step->value), bits(stored)) << "round " << round << ": " << field;
    }
    for (const Component& c : kComponents) {
      ASSERT_TRUE(last.count(c.name)) << c.name << " has no step";
    }
    // Every traced member must match the untraced run's, so recording the trace has no effect on
    // results.
    for (const TracedField& f : tracedFields()) {
      ASSERT_EQ(bits(traced.*f.member), bits(plain.*f.member)) << f.name;
    }
  }
  // Ensures most forms get through the pass, so the checks above run on many traces, not a few.
  EXPECT_GT(passed, 2000);
  // The generated decrees reach every kind of branch.
  for (Branch b : {Branch::None, Branch::Ticked, Branch::Unticked, Branch::ZeroText,
                   Branch::ClampedAtZero, Branch::Capped, Branch::ToppedUp, Branch::NotToppedUp,
                   Branch::ModeChosen, Branch::ModeNotChosen, Branch::SocialSecurity}) {
    EXPECT_TRUE(branchesSeen.count(b)) << static_cast<int>(b);
  }
}

// Each result box names the part whose worked lines explain it, and that
// part's final value is what the box shows.
TEST(TraceTest, EveryResultBoxNamesThePartItShows) {
  DecreeMaker maker(99);
  std::set<std::string_view> parts;
  for (const ExplainedPart& p : explainedParts()) parts.insert(p.part);
  // Each successful form is checked under both values of the mokhases flag, since the shown boxes
  // and their parts are asked for separately for each.
  for (int round = 0; round < 50; ++round) {
    PlainControls form = maker.next();
    State s;
    if (!runPass(s, form).ok()) continue;
    for (bool mokhases : {false, true}) {
      for (const ShownValue& shown : shownResults(s, mokhases)) {
        const std::string_view part = shownPart(shown.control, mokhases);
        ASSERT_TRUE(parts.count(part)) << controlName(shown.control);
        // The part's name is also a traced field name, so its State member holds the value the box
        // should show.
        const double value = s.*tracedField(part)->member;
        if (shown.control == C::E16) {
          EXPECT_EQ(shown.text, totalText(value));
        } else if (shown.control == C::EE5) {
          EXPECT_EQ(shown.text, amountText(value - (s.TK + s.X1)));  // less its note-12 shares
        } else {
          EXPECT_EQ(shown.text, amountText(value)) << controlName(shown.control);
        }
      }
    }
  }
  // shownPart gives an empty name for Edit5, one of the input boxes the generator fills.
  EXPECT_TRUE(shownPart(C::Edit5, false).empty());
}

TEST(TraceTest, APassThatStopsKeepsTheStepsDoneAndOneThatOverflowsKeepsNone) {
  PlainControls form = DecreeMaker(7).next();
  // Edit44 gets text with two points, which cannot convert; the trace must still hold the steps
  // done before that read, ending with Fsh.
  form.setText(C::Edit12, "0");
  form.setText(C::Edit44, "1.2.3");
  State s;
  Trace trace;
  EXPECT_EQ(runPass(s, form, &trace).stop, Stop::Conversion);
  ASSERT_FALSE(trace.steps().empty());
  EXPECT_EQ(trace.steps().back().field, "Fsh");

  form.setText(C::Edit44, "0");
  // A 1 followed by 306 zeros is 1e306, close to the double limit of about 1.8e308; the pass
  // reports Overflow, and the reused Trace must lose its earlier steps.
  form.setText(C::Edit11, ("1" + std::string(306, '0')).c_str());
  EXPECT_EQ(runPass(s, form, &trace).stop, Stop::Overflow);
  EXPECT_TRUE(trace.steps().empty());
}

// Whole amounts get comma groups, and fractional amounts keep their exact digits with the whole
// part grouped (1,851.75); 999.5 has nothing to group; Number figures are never grouped, as 2500
// shows.
TEST(TraceTest, FiguresAreWholeRialsWithGroupingOrExactWhenNotWhole) {
  struct Case {
    double value;
    Figure figure;
    const char* text;
  } cases[] = {
      {0, Figure::Amount, "0"},
      {37000000, Figure::Amount, "37,000,000"},
      {-47950000, Figure::Amount, "-47,950,000"},
      {1851.75, Figure::Amount, "1,851.75"},
      {-1234567.125, Figure::Amount, "-1,234,567.125"},
      {999.5, Figure::Amount, "999.5"},
      {12.5, Figure::Number, "12.5"},
      {2500, Figure::Number, "2500"},
  };
  for (const Case& c : cases) EXPECT_EQ(figureText(c.value, c.figure), c.text) << c.text;
}

// A product after a sum gets its brackets; a compound right-hand side is a
// group; the left-to-right evaluation matches the formula as C++ runs it.
TEST(TraceTest, OperationsKeepTheFormulasBracketsAndOrder) {
  using detail::Expr;
  // 0.1 + 0.2 and 1e6 / 3 are inexact in binary, so the bit comparisons below fail if the
  // operations are evaluated in another order or grouping.
  const double a = 0.1, b = 0.2, p = 7.3, hp = 1e6 / 3;
  Step fj{"Fj", "Fj", "جذب", Figure::Amount, (a + b) * p / 100,
          ((Expr::named("a", a, Figure::Amount) + Expr::named("b", b, Figure::Amount)) *
           Expr::named("p", p, Figure::Number) / 100)
              .operands(),
      Branch::None};
  // The bracketed sum is one operand holding a group of two, followed by the × p and ÷ 100
  // operands: three in all.
  ASSERT_EQ(fj.operation.size(), 3u);
  EXPECT_EQ(fj.operation[0].group.size(), 2u);
  EXPECT_EQ(bits(evaluate(fj.operation)), bits((a + b) * p / 100));
  EXPECT_EQ(wordsLine(fj), "جذب = (a + b) × p ÷ 100");

  const Expr amount = Expr::named("a", a, Figure::Amount);
  // Here the product's sum is the right-hand side of +, so the whole product must print inside its
  // own outer brackets.
  Step s2{"Sanavat2", "Sanavat2", "تشویقی", Figure::Amount, a + (a + hp) * p / 100,
          (amount + (amount + Expr::named("hp", hp, Figure::Amount)) * Expr::named("p", p, Figure::Number) / 100)
              .operands(),
          Branch::None};
  EXPECT_EQ(bits(evaluate(s2.operation)), bits(a + (a + hp) * p / 100));
  EXPECT_EQ(wordsLine(s2), "تشویقی = a + ((a + hp) × p ÷ 100)");
  // The result is not whole: the line gives it exactly and as rounded.
  const std::string line = numbersLine(s2);
  EXPECT_NE(line.find("(گرد شده: " + amountText(s2.value) + ")"), std::string::npos) << line;
}

}  // namespace
}  // namespace vestara::calc
