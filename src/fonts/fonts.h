// The program's embedded font, Vazirmatn UI in its regular and bold cuts. It
// joins and shapes Persian on a machine without any Persian font; the
// windows' look and the printed report both fall back to it when Tahoma is
// missing.
#pragma once

#include <QString>

namespace vestara::fonts {

/// Registers the embedded Vazirmatn UI cuts with Qt's font database (once;
/// later calls only answer) and returns the family name, "Vazirmatn UI".
/// Returns an empty string when the font cannot be loaded. Needs a
/// QGuiApplication.
QString embeddedFamily();

}  // namespace vestara::fonts
