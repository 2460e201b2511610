// A full decree case for the report tests, the benchmark and the picture
// in the documentation: base data of a year, an employee with most
// allowances, the pass run over it.
#pragma once

#include <string>

#include "calc/controls.h"
#include "calc/state.h"
#include "calc/trace.h"
#include "report/report_page.h"

namespace vestara::report::sample {

inline const std::string kName = "علی محمدی";

struct Case {
  calc::PlainControls controls;  // after the pass
  calc::State state;
  calc::Trace trace;  // the pass's worked lines
};

/// Runs the pass; `mokhases` selects the "مخصوص" allowance at 35 %.
Case run(bool mokhases = false);

/// The page filled from the case, as the window and the batch front end
/// fill it.
ReportPage page(const Case& c);

}  // namespace vestara::report::sample
