// Filling the report's page from the main window's controls.
//
// The report computes nothing: it copies the results panel's displayed
// texts, input texts, five check boxes and seven amounts of the calculation
// whose results are shown. The same fill serves the window and the batch
// front end, which both present their controls as calc::Controls.
#pragma once

#include <QString>

#include "calc/controls.h"
#include "report/report_page.h"

namespace vestara::report {

/// Trimmed: without leading and trailing blanks and control characters.
QString plainText(const std::string& text);
/// "% 25"
QString percentText(const std::string& text);
/// "1500000 ریال"
QString rialText(const std::string& text);
/// "12,345,678 ریال"
QString amountRialText(double value);

struct FillOutcome {
  enum class Status {
    Filled,      // every label written: the page may be shown
    NoResults,   // the shown total is blank: nothing was written
    Conversion,  // a typed amount is not a number: the fill stopped there
  };
  Status status = Status::Filled;
  QString message;  // the message to show, unless Filled

  bool ok() const { return status == Status::Filled; }
};

/// Open report, up to the preview: refuses while the total `E16` is blank;
/// else fills the name, the housing note and the group, converts `EHGabl`
/// and `EAGabl` (a failure stops the fill with the conversion message, the
/// labels written so far keep their new texts), then every other label and
/// the four check boxes.
FillOutcome fillPage(ReportPage& page, const calc::Controls& controls,
                     const ReportAmounts& amounts);

}  // namespace vestara::report
