#include "ui/main/typing_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vestara::ui::main {

TypingFilter::TypingFilter(QLineEdit* edit, Kind kind, int maxLength)
    : QObject(edit), edit_(edit), kind_(kind), maxLength_(maxLength) {}

TypingFilter* TypingFilter::install(QLineEdit* edit, Kind kind, int maxLength) {
  auto* filter = new TypingFilter(edit, kind, maxLength);
  edit->installEventFilter(filter);
  return filter;
}

char16_t TypingFilter::entered(Kind kind, char16_t ch) {
  if (kind == Kind::Decimal && (ch == u'\u066B' || ch == u'/')) return u'.';
  return ch;
}

bool TypingFilter::accepts(Kind kind, char16_t ch) {
  if (kind == Kind::Any) return true;
  ch = entered(kind, ch);
  if (ch >= u'0' && ch <= u'9') return true;
  if (ch == 8) return true;  // backspace
  return kind == Kind::Decimal && ch == u'.';
}

bool TypingFilter::roomFor(int typed) const {
  if (maxLength_ <= 0) return true;
  // Typing replaces the selection, so the selected characters make room.
  return edit_->text().size() - edit_->selectedText().size() + typed <= maxLength_;
}

bool TypingFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;

  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that move the focus or edit without typing a character (Tab,
    // arrows, Delete, Home, End, Shift+Insert) are no typed characters.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        key->key() == Qt::Key_Delete) {
      return false;
    }
    QString typed = key->text();
    if (typed.isEmpty()) return false;
    // A Control chord types a control character (Ctrl+V types 0x16), which
    // the filters drop; whatever text the platform attached to it.
    const bool chord = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (key->key() == Qt::Key_Backspace && !chord) return false;
    if (chord) {
      if (kind_ == Kind::Any) return false;
      return true;
    }
    return filterTyped(typed);
  }

  if (event->type() == QEvent::InputMethod) {
    // Characters composed by an input method are typed characters too.
    auto* im = static_cast<QInputMethodEvent*>(event);
    const QString typed = im->commitString();
    if (typed.isEmpty()) return false;
    return filterTyped(typed);
  }
  return false;
}

bool TypingFilter::filterTyped(const QString& typed) {
  QString entering;
  for (QChar ch : typed) {
    if (!accepts(kind_, ch.unicode())) return true;
    entering += QChar(entered(kind_, ch.unicode()));
  }
  if (!roomFor(typed.size())) return true;
  if (entering == typed) return false;  // the edit takes it as typed
  edit_->insert(entering);
  return true;
}

}  // namespace vestara::ui::main
