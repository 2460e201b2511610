/*
 * Reads number-box texts the way the roster reads number cells, and explains in Persian why a text
 * is not a number. Each check first folds the text with foldedNumber, so digits, separators and
 * marks are normalized before parsing. numberProblem tests one box before a pass, outcomeReason
 * words the engine's stop after a pass, and TypingLimit counts folded code points while the clerk
 * types.
 */
#include "ui/staff/number_box.h"

#include "calc/convert.h"
#include "files/text.h"
#include "roster/cells.h"

namespace vestara::ui::staff {

namespace {

using vestara::calc::Control;

// Runs of whitespace in the caption become single blanks and the ends are trimmed, so the box's
// name reads cleanly inside a message.
QString caption(Control c) { return QString::fromUtf8(vestara::calc::captionWords(c)).simplified(); }

}  // namespace

std::string foldedNumber(const QString& text) { return vestara::roster::numberCell(text.toStdString()); }

QString numberProblem(Control c, const QString& text, bool required) {
  const std::string folded = foldedNumber(text);
  // A text of blanks only counts as empty.
  const std::string_view bare = vestara::calc::trimmed(folded);
  if (bare.empty()) return required ? QStringLiteral("%1: نوشته نشده است").arg(caption(c)) : QString();
  // The engine reads the number of children as a whole number, every other box as a decimal.
  if (c == Control::Edit9) {
    // For example, '2.5' fails here but would pass in any other box.
    if (!vestara::calc::parseWhole(bare)) return QStringLiteral("%1: «%2» عدد صحیح نیست").arg(caption(c), text);
  } else if (!vestara::calc::parseDecimal(bare)) {
    return QStringLiteral("%1: «%2» عدد نیست").arg(caption(c), text);
  }
  return QString();
}

QString outcomeReason(const vestara::calc::Outcome& outcome, const QString& typed) {
  if (outcome.stop == vestara::calc::Stop::Conversion) {
    // The whole-number case is told apart by the end of the engine's English message; any other
    // conversion stop is called not a number.
    const bool whole = outcome.message.ends_with("is not a valid integer value");
    return QStringLiteral("%1: «%2» %3").arg(caption(outcome.focus), typed,
                                            whole ? QStringLiteral("عدد صحیح نیست") : QStringLiteral("عدد نیست"));
  }
  // Every other stop keeps the engine's message, given in Persian.
  return persianReason(outcome.message);
}

QValidator::State TypingLimit::validate(QString& input, int&) const {
  // A limit of zero or less means no limit.
  if (maxLength_ <= 0) return Acceptable;
  // Length is counted in code points of the folded text, so '۱۲٬۳۴۵' counts as five characters
  // against the limit, not six.
  return files::codePoints(foldedNumber(input)).size() > static_cast<std::size_t>(maxLength_) ? Invalid : Acceptable;
}

}  // namespace vestara::ui::staff
