// The one question about changes not yet saved: save, discard, or stay.
// Asked before a year or records file is switched, a window closes or the
// program quits with edits a clerk has not saved.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vestara::ui::staff {

enum class Unsaved { Save, Discard, Cancel };

/// The default is a modal box with «ذخیره», «ذخیره نشود» and «انصراف»; a
/// test sets its own answer here. Empty: the default box.
using UnsavedPrompt = std::function<Unsaved(QWidget* parent, const QString& text)>;
void setUnsavedPrompt(UnsavedPrompt prompt);

Unsaved askUnsaved(QWidget* parent, const QString& text);

}  // namespace vestara::ui::staff
