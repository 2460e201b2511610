// Writing the report as an A4 PDF: the decree page, and the pages of worked
// lines when they are asked for.
#pragma once

#include <QString>

#include "report/details_page.h"
#include "report/report_page.h"

namespace vestara::report {

/// Writes `page` to `path`, replacing a file there safely (calc/safe_file.h).
/// Returns an empty string when the file was written, else the reason it was
/// not. Needs a QGuiApplication.
/// With `details`, the pages «ریز محاسبات» follow the decree page.
QString writePdf(const ReportPage& page, const QString& path, const DetailsPage* details = nullptr);

}  // namespace vestara::report
