// Writing the report's page as a one-page A4 PDF.
#pragma once

#include <QString>

#include "report/report_page.h"

namespace vestara::report {

/// Writes `page` to `path`, replacing a file there safely (calc/safe_file.h).
/// Returns an empty string when the file was written, else the reason it was
/// not. Needs a QGuiApplication.
QString writePdf(const ReportPage& page, const QString& path);

}  // namespace vestara::report
