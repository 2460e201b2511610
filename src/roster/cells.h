// Roster cells as a clerk's spreadsheet writes them, brought to the texts
// the window's conversions read. Nothing else is changed: a text these rules
// do not recognise reaches the conversion as it stands and fails there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestara::roster {

/// A number column's cell (and the group's) folded by `files::foldPersian`
/// with its blanks kept (Persian and Arabic-Indic digits as 0-9, "٫" as ".",
/// ZWNJ and direction marks dropped); then, when the cell without its blanks around is
/// digits in groups of three separated by "," or "٬" (with an optional
/// fraction after "."), without the separators, its blanks kept.
std::string numberCell(std::string_view cell);

/// A check box's cell: 1, 0, «بله», «خیر», true, false (any case); empty:
/// nothing given. `ticked` is set when the cell says one or the other.
/// False when the cell is none of these.
bool yesNoCell(std::string_view cell, std::optional<bool>& ticked);

/// `ComboBox3`'s cell: the item index for "0", "1" or a fund's name as the
/// window lists it (letters folded as in headers); nothing otherwise.
std::optional<int> fundCell(std::string_view cell);

/// The cell is empty or only blanks.
bool isBlankCell(std::string_view cell);

/// Whether a spreadsheet program would take `text` for a formula: it begins
/// with "=", "+", "-", "@", tab or CR.
bool startsLikeFormula(std::string_view text);

/// Whether `text` is a plain number a spreadsheet reads as one: an optional
/// sign, ASCII digits (perhaps grouped by ","), an optional fraction.
bool isPlainNumber(std::string_view text);

/// Whether an export for spreadsheets puts an apostrophe before `text`: it
/// starts like a formula, perhaps after apostrophes of its own ("'=x" is
/// written "''=x", so that it reads back as itself).
bool needsFormulaGuard(std::string_view text);

/// `cell` without the apostrophe an export for spreadsheets puts before a
/// text (`needsFormulaGuard`): "'=x" is "=x", "''=x" is "'=x"; any other
/// cell as it is.
std::string_view withoutFormulaGuard(std::string_view cell);

}  // namespace vestara::roster
