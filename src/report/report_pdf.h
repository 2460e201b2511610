// Writing the report as an A4 PDF: the decree page, and the pages of worked
// lines when they are asked for.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <string>

#include "report/details_page.h"
#include "report/report_page.h"

namespace vestara::report {

/// What a decree's PDF says about itself besides its page. The title
/// («حکم کارگزینی - NAME», the printed name), the subject, the author and
/// creator (Vestara and its version) come from the page and the program.
struct DecreeFile {
  // calc::decreeFingerprint of the decree: the keywords. Empty: the details
  // pages' fingerprint when they are written.
  std::string fingerprint;
  // Invalid: the time the PDF is made. Away from the application's thread,
  // pass a time with a fixed offset from UTC (QDateTime::toOffsetFromUtc):
  // a local time would consult the C library's time-zone state.
  QDateTime created;
};

/// The page as PDF bytes, followed by the pages «ریز محاسبات» when
/// `details` is given, with its document information; empty when the PDF
/// could not be made. Needs a QGuiApplication; may run on any thread.
QByteArray pdfBytes(const ReportPage& page, const DecreeFile& file = {}, const DetailsPage* details = nullptr);

/// Writes `page`, and the pages «ریز محاسبات» after it when `details` is
/// given, to `path`, replacing a file there safely (files/safe_file.h).
/// Returns an empty string when the file was written, else the reason it was
/// not. Needs a QGuiApplication.
QString writePdf(const ReportPage& page, const QString& path, const DecreeFile& file = {},
                 const DetailsPage* details = nullptr);

/// Writes bytes made by pdfBytes to `path` safely; the result as writePdf's.
QString writePdfBytes(const QByteArray& bytes, const QString& path);

}  // namespace vestara::report
