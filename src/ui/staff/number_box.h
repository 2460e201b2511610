// The number boxes of the staff window and its dialogs: what a clerk types
// on a Persian, an Arabic or an English keyboard, read as the roster reads a
// number cell, and the Persian reason when it is not a number.
#pragma once

#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

#include "calc/controls.h"
#include "calc/pass.h"
#include "ui/common/persian_reason.h"

namespace vestara::ui::staff {

/// The text as it is stored: Persian and Arabic-Indic digits as 0-9, «٫» as
/// ".", digits grouped by "," or «٬» without the separators, direction marks
/// and ZWNJ dropped (the roster's number cell); anything else as typed.
std::string foldedNumber(const QString& text);

/// Why the box's text is not a number, naming the box by its caption:
/// «ضریب سال جدید: «۴۱۰۰۰x» عدد نیست»; empty when it is one. An empty box
/// is refused only when `required`.
QString numberProblem(vestara::calc::Control c, const QString& text, bool required);

/// A reason from below the windows as a clerk reads it (ui/common).
using vestara::ui::common::persianReason;

/// Why the pass stopped, in Persian; a text that is not a number is named
/// by its box's caption and shown as `typed` (the box's text before folding).
QString outcomeReason(const vestara::calc::Outcome& outcome, const QString& typed);

/// The typing limit of a box: text typed or pasted may not make the box
/// longer than `maxLength` characters once folded. Text set by the program
/// (a stored decree opening) is never cut: a validator does not judge it.
class TypingLimit : public QValidator {
 public:
  TypingLimit(int maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_;
};

}  // namespace vestara::ui::staff
