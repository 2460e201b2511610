// The columns a roster may have, and how a header names one.
//
// A column is named by its control's name ("Edit26", "CheckBox11") or by the
// caption the main window shows beside the control, as a clerk's spreadsheet
// would head it ("درصد افزایش سنواتی"). Captions are compared folded: Arabic
// yeh and kaf read as the Persian letters, ZWNJ, blanks and runs of them read
// as one blank, and the blanks around and a trailing ":" do not count.
//
// Where the window shows one caption for an edit and the box beside it
// ("فوق العاده تعدیل" for `Edit40` and `CheckBox4`, "درصد فوق العاده مخصوص"
// for `Edit10` and `RadioButton2`), the edit answers to the caption (its
// number is what the caption reads as) and the box to «گزینه» and the
// caption. The hidden `CheckBox1` has no caption and answers to its name only.
//
// Beside the controls, a roster may carry the employee's personnel number,
// the records file's key: `PersonnelNo`, or «شماره پرسنلی».
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/controls.h"

namespace vestara::roster {

/// The column of the employee's personnel number; any roster may carry it.
/// It sets no control: among the columns it stands as `kPersonnelNoControl`.
inline constexpr std::string_view kPersonnelNoColumn = "PersonnelNo";
inline constexpr calc::Control kPersonnelNoControl = calc::Control::Count_;

/// `text` folded by `files::foldPersian` with its blanks collapsed: ي and ى
/// as ی, ك as ک, Persian and Arabic-Indic digits as 0-9, direction marks
/// dropped, ZWNJ and every run of blanks (spaces, tabs, no-break spaces) as
/// one space, and no blanks at either end.
std::string foldText(std::string_view text);
/// `foldText`, then without a trailing ":" (and the blanks before it): the
/// form in which headers are compared.
std::string foldHeader(std::string_view text);

struct RosterColumn {
  calc::Control control;  // kPersonnelNoControl for the personnel number
  std::string_view name;  // the control's name, or `kPersonnelNoColumn`
  std::string header;  // the Persian header, as the window writes the caption
                       // (blank runs and the trailing ":" dropped); empty: none
  std::string_view holds;    // what it holds, in a few English words
  std::string_view accepts;  // what a cell may hold
};

/// Every column a roster may have: the personnel number, then the controls
/// in the control table's order.
const std::vector<RosterColumn>& rosterColumns();

/// The column a header names, if any.
const RosterColumn* columnByHeader(std::string_view header);

/// The `count` valid headers nearest to `header` (edit distance over
/// characters, after folding; headers that contain it or that it contains
/// first).
std::vector<std::string> nearestHeaders(std::string_view header, std::size_t count);

/// The header the row messages use for the control's column (or the
/// personnel number's): its Persian header, or its name when it has none.
std::string_view messageHeader(calc::Control c);

/// The table of columns as Markdown: control name, Persian header, what it
/// holds, what a cell may hold; then the legend of the accepted forms.
std::string columnsTable();

}  // namespace vestara::roster
