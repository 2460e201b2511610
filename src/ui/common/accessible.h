// Every control of our windows named for a screen reader and reached by the
// keyboard, from what the window already shows: a button or check box by
// its caption, a box by the caption of its label (its buddy, as a form row
// makes it) or else its hint, a table by a name the window gives it. Run
// once the window's controls exist; running it again renews the names it
// gave (a caption may change) and leaves names a window set itself.
#pragma once

#include <QString>

class QWidget;

namespace vestara::ui::common {

/// Names the controls under `root` (and `root` itself when it is one) and
/// lets Tab reach each: a control that takes no keyboard focus, or only by
/// click, is given Tab focus; a table hands Tab on to the next control
/// instead of walking its cells.
void makeAccessible(QWidget* root);

/// A caption as a name is read: without the mnemonic "&", the "…" of a
/// button that opens a dialog and the closing ":" of a label.
QString spokenCaption(QString caption);

/// Whether `w` is a control a clerk works (a button, a box, a list, a table
/// or a text to read), as `makeAccessible` treats it.
bool isControl(const QWidget* w);

}  // namespace vestara::ui::common
