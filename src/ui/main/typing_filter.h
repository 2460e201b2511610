// What the user may type into an edit: a per-key filter and a typing limit.
//
// The filter looks at each typed character before the edit sees it and
// either lets it through or drops it: digits and backspace pass, the
// decimal filter also passes the full stop, everything else typed (letters,
// the minus sign, the comma, Persian and Arabic-Indic digits, Enter, Escape
// and the control characters that the clipboard shortcuts type) is dropped. It does not look at the
// text already there, so several full stops may be typed.
//
// In a box with the decimal filter the Persian decimal separator "٫"
// (U+066B) and "/", which Persian writers type for it, enter "." instead:
// dropping them turned "12٫5" silently into 125.
//
// Text that arrives otherwise (pasted from the context menu, set by the
// program) is neither filtered nor cut: the limit counts only typing, which
// QLineEdit::setMaxLength could not do, since it also cuts setText.
#pragma once

#include <QObject>

#include "calc/controls.h"

class QLineEdit;

namespace vestara::ui::main {

class TypingFilter : public QObject {
  Q_OBJECT
 public:
  /// The filters are the control table's.
  using Kind = vestara::calc::KeyFilter;

  /// Installs a filter on `edit` (owned by it). `maxLength` 0: no limit.
  static TypingFilter* install(QLineEdit* edit, Kind kind, int maxLength = 0);

  /// The character a typed `ch` enters under `kind`: "." for "٫" and "/"
  /// in a decimal box, else `ch` itself.
  static char16_t entered(Kind kind, char16_t ch);
  /// Whether `kind` lets the typed character `ch` through (as `entered`).
  static bool accepts(Kind kind, char16_t ch);

  Kind kind() const { return kind_; }
  int maxLength() const { return maxLength_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TypingFilter(QLineEdit* edit, Kind kind, int maxLength);
  bool roomFor(int typed) const;
  /// Filters `typed`; true when the event is to be dropped (a character
  /// discarded, no room, or the text entered here in its place).
  bool filterTyped(const QString& typed);

  QLineEdit* edit_;
  Kind kind_;
  int maxLength_;
};

}  // namespace vestara::ui::main
