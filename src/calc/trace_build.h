// Internal: how the stages write their steps. A step's operation is written
// with the same operators as the formula it traces,
//   Expr::of("Mabna", s.Mabna) * Expr::of("DFSH", s.DFSH) / 100
// and comes out as the left-to-right operand list of trace.h: a compound
// right-hand side becomes a group, and so does a sum that a product follows.
// Only the traced path builds these; the pass itself never does.
#pragma once

#include <string_view>
#include <vector>

#include "trace.h"

namespace vestara::calc::detail {

class Expr {
 public:
  /// A constant of a formula (100, 3000).
  Expr(double constant);  // NOLINT: implicit, so constants read as in the formula
  /// A state field, named as the trace's field table names it.
  static Expr of(std::string_view field, double value);
  /// A value with a name of its own (a box's percentage, a group's base number).
  static Expr named(std::string_view words, double value, Figure figure);
  /// The value of a box, named by the box's caption.
  static Expr box(Control c, double value, Figure figure = Figure::Number);

  friend Expr operator+(Expr a, Expr b) { return join(std::move(a), Op::Add, std::move(b)); }
  friend Expr operator-(Expr a, Expr b) { return join(std::move(a), Op::Sub, std::move(b)); }
  friend Expr operator*(Expr a, Expr b) { return join(std::move(a), Op::Mul, std::move(b)); }
  friend Expr operator/(Expr a, Expr b) { return join(std::move(a), Op::Div, std::move(b)); }

  std::vector<Operand> operands() && { return std::move(items_); }

 private:
  Expr() = default;
  static Expr join(Expr a, Op op, Expr b);
  std::vector<Operand> items_;
  Op top_ = Op::First;  // the operator that joined the last operand
};

/// Records steps when the pass was given a trace; every call is a no-op
/// without one, and the stages test `on()` before building an operation.
class Recorder {
 public:
  explicit Recorder(Trace* trace) : trace_(trace) {}
  // Tracing is the rare case: its code is laid out away from the pass's.
  bool on() const { return __builtin_expect(trace_ != nullptr, 0); }
  /// The steps that follow explain `part` until the next call; an empty
  /// part: each step explains its own field.
  void within(std::string_view part) const { part_ = part; }

  /// `field` now holds `value`, made by `operation`.
  void step(std::string_view field, double value, Expr operation, Branch branch = Branch::None,
            Control control = Control::Edit1) const;
  /// The same with the field named for this step only (a scratch field used
  /// for two things).
  void step(std::string_view field, std::string_view words, Figure figure, double value,
            Expr operation, Branch branch = Branch::None, Control control = Control::Edit1) const;

 private:
  Trace* trace_;
  mutable std::string_view part_;
};

}  // namespace vestara::calc::detail

// A state field as an operand: F(Mabna) is Expr::of("Mabna", s.Mabna).
#define VESTARA_F(field) ::vestara::calc::detail::Expr::of(#field, s.field)
