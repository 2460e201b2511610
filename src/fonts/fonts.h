// The program's embedded fonts. Vazirmatn UI, in its regular and bold cuts,
// joins and shapes Persian on a machine without any Persian font; the
// windows' look falls back to it when Tahoma is missing. The report falls
// back to a cut derived from it whose glyphs all map back to their letters.
#pragma once

#include <QString>

namespace vestara::fonts {

/// Registers the embedded Vazirmatn UI cuts with Qt's font database (once;
/// later calls only answer) and returns the family name, "Vazirmatn UI".
/// Returns an empty string when the font cannot be loaded. Needs a
/// QGuiApplication.
QString embeddedFamily();

/// Registers the report's cuts (Vazirmatn UI with every glyph it draws
/// reachable from its character map, so a PDF's text gives back the printed
/// letters and non-joiners) and returns their family, "Vestara Report"; empty
/// when they cannot be loaded. Needs a QGuiApplication.
QString reportFamily();

}  // namespace vestara::fonts
