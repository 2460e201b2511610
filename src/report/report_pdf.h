// Writing the report's page as a one-page A4 PDF.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <string>

#include "report/report_page.h"

namespace vestara::report {

/// What a decree's PDF says about itself besides its page. The title
/// («حکم کارگزینی - NAME», the printed name), the subject, the author and
/// creator (Vestara and its version) come from the page and the program.
struct DecreeFile {
  std::string fingerprint;  // calc::decreeFingerprint of the decree: the keywords
  // Invalid: the time the PDF is made. Away from the application's thread,
  // pass a time with a fixed offset from UTC (QDateTime::toOffsetFromUtc):
  // a local time would consult the C library's time-zone state.
  QDateTime created;
};

/// The page as PDF bytes, with its document information; empty when the
/// PDF could not be made. Needs a QGuiApplication; may run on any thread.
QByteArray pdfBytes(const ReportPage& page, const DecreeFile& file = {});

/// Writes `page` to `path`, replacing a file there safely (calc/safe_file.h).
/// Returns an empty string when the file was written, else the reason it was
/// not. Needs a QGuiApplication.
QString writePdf(const ReportPage& page, const QString& path, const DecreeFile& file = {});

/// Writes bytes made by pdfBytes to `path` safely; the result as writePdf's.
QString writePdfBytes(const QByteArray& bytes, const QString& path);

}  // namespace vestara::report
