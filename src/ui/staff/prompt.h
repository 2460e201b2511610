// The messages and yes/no questions of the staff window and the dialogs it
// opens, in one place, so that a test sees each of them headless. The
// default is a modal box whose buttons are captioned here in Persian, with
// or without Qt's own translations.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vestara::ui::staff {

/// A message (`question` false) or a question; a question returns the answer.
using Prompt = std::function<bool(QWidget* parent, const QString& text, bool question)>;
/// Empty: the default boxes.
void setPrompt(Prompt prompt);

/// Says `text` in a box with «بستن».
void tell(QWidget* parent, const QString& text);
/// Asks `text` with «بله» and «خیر» (the default); true for «بله».
bool askYesNo(QWidget* parent, const QString& text);

}  // namespace vestara::ui::staff
