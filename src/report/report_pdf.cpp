/*
 * Renders the report to PDF bytes in memory, then passes them to the safe file writer. pdfBytes
 * paints the decree page and any details pages through one QPainter on a QPdfWriter over a
 * QBuffer. It then adds document information built from the name label, the fingerprint and a
 * creation time. A failure to begin, add a page or end returns empty bytes, which writePdfBytes
 * reports as an error.
 */
#include "report/report_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "calc/fingerprint.h"
#include "files/safe_file.h"
#include "report/page_painter.h"
#include "report/pdf_info.h"

namespace vestara::report {
namespace {

// Keywords fall back to the details pages' fingerprint only when the decree's own fingerprint is
// empty and details are given.
DocumentInfo documentInfo(const ReportPage& page, const DecreeFile& file, const DetailsPage* details) {
  const QString vestara = QStringLiteral("Vestara ") + QString::fromStdString(std::string(calc::programVersion()));
  const Label* name = page.label(u"QRLabel17");
  DocumentInfo info;
  info.title = QStringLiteral("حکم کارگزینی - ") + (name ? name->text : QString());
  info.author = vestara;
  info.creator = vestara;
  info.producer = QStringLiteral("Qt ") + QLatin1String(qVersion());
  info.subject = QStringLiteral("گزارش مولفه های حکم کارگزینی");
  info.keywords = QString::fromStdString(file.fingerprint);
  if (info.keywords.isEmpty() && details) info.keywords = details->fingerprint;
  info.created = file.created.isValid() ? file.created : QDateTime::currentDateTime();
  return info;
}

}  // namespace

QByteArray pdfBytes(const ReportPage& page, const DecreeFile& file, const DetailsPage* details) {
  // Made in memory: the caller writes it safely, so a report appears whole
  // or not at all, and an existing one is replaced, never truncated.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    // Margins are zero, so the whole A4 sheet is the painting area.
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    QPainter painter;
    // An early return leaves the block and destroys the writer, and the caller gets empty bytes.
    if (!painter.begin(&pdf)) return {};
    paintPage(painter, page);
    const int detailsPages = details ? detailsPageCount(*details) : 0;
    for (int i = 0; i < detailsPages; ++i) {
      if (!pdf.newPage()) return {};
      paintDetailsPage(painter, *details, i);
    }
    if (!painter.end()) return {};
  }
  // The writer's scope has closed by here, so all of its output is in `bytes` before the
  // information is added.
  buffer.close();
  return withDocumentInfo(bytes, documentInfo(page, file, details));
}

QString writePdfBytes(const QByteArray& bytes, const QString& path) {
  // Empty bytes mean pdfBytes failed.
  if (bytes.isEmpty()) return QStringLiteral("the PDF could not be made");
  const Status written = files::writeFileSafely(QFile::encodeName(path).toStdString(),
                                               std::string_view(bytes.constData(), std::size_t(bytes.size())));
  // An empty QString means the file was written.
  return written ? QString() : QString::fromLocal8Bit(written.reason().c_str());
}

QString writePdf(const ReportPage& page, const QString& path, const DecreeFile& file, const DetailsPage* details) {
  return writePdfBytes(pdfBytes(page, file, details), path);
}

}  // namespace vestara::report
