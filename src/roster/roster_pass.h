// The decree pass over a roster: each row read, its cells put into the
// controls as the main window holds them after opening (the base data
// loaded), the pass run, and the row handed on. What is done with the rows
// (results written, decrees stored, PDFs made) is the caller's.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "calc/controls.h"
#include "calc/pass.h"
#include "files/result.h"
#include "roster/row_outcome.h"

namespace vestara::roster {

/// Called for every row in order; a returned reason ends the run.
using RowHook = std::function<std::optional<std::string>(const RowOutcome&)>;
/// Called once, after the header: whether the rows carry personnel numbers.
using HeaderHook = std::function<void(bool personnelNumbers)>;

struct PassOptions {
  /// The roster's encoding (an iconv name); empty: judged from the file.
  std::string encoding;
  /// The roster must carry personnel numbers, one on every row.
  bool needPersonnelNo = false;
  /// Trace every pass for `onRow`.
  bool traced = false;
  /// For a window: a file refused as UTF-8 with stray bytes is said in
  /// Persian, and no failure starts with the headless "roster: ".
  bool persianReasons = false;
};

/// Runs the pass over every row of `roster`. A row's number is its record's
/// among the data records (the header not counted), empty records counted
/// though they are skipped: the row a clerk finds in the sheet. `base`: the base-data texts, or
/// nothing for empty base data. A personnel number given twice makes the
/// later row an error. Returns whether any row failed; a failure (the file,
/// its header, or the reason a hook returned) ends the run.
Result<bool> passRoster(std::FILE* roster, const std::optional<calc::BaseDataLines>& base,
                        const PassOptions& options, const HeaderHook& onHeader, const RowHook& onRow);

/// A row's message for a pass that did not run to its end: for a text that
/// is not a number, the control by its Persian header and the text it held.
std::string passMessage(const calc::Outcome& outcome, const calc::Controls& controls);

}  // namespace vestara::roster
