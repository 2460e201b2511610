// The program's look: the "Cyan Dusk" style sheet, the interface font, Qt's
// own Persian texts for the toolkit's buttons and dialogs, and the emblem
// every window shows as its icon.
#pragma once

class QApplication;

namespace vestara::app {

/// Tahoma at 13 px where installed, else the embedded Vazirmatn UI.
void applyFont(QApplication& app);
/// Loads Qt's Persian translations; a missing file leaves English texts.
void applyTranslations(QApplication& app);
/// The "Cyan Dusk" style sheet for every window.
void applyCyanDusk(QApplication& app);
/// The program's emblem (the desktop menu's icon) on every window.
void applyIcon(QApplication& app);

}  // namespace vestara::app
