#include "report/report_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "calc/safe_file.h"
#include "report/page_painter.h"

namespace vestara::report {

QString writePdf(const ReportPage& page, const QString& path, const DetailsPage* details) {
  // The PDF is made in memory and then written safely: a report appears
  // whole or not at all, and an existing one is replaced, never truncated.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("گزارش مولفه های حکم کارگزینی"));
    pdf.setCreator(QStringLiteral("Vestara"));
    QPainter painter;
    if (!painter.begin(&pdf)) return QStringLiteral("the PDF could not be started");
    paintPage(painter, page);
    const int detailsPages = details ? detailsPageCount(*details) : 0;
    for (int i = 0; i < detailsPages; ++i) {
      if (!pdf.newPage()) return QStringLiteral("the PDF could not be continued");
      paintDetailsPage(painter, *details, i);
    }
    if (!painter.end()) return QStringLiteral("the PDF could not be finished");
  }
  buffer.close();
  const auto failure = calc::writeFileSafely(QFile::encodeName(path).toStdString(),
                                             std::string_view(bytes.constData(), std::size_t(bytes.size())));
  return failure ? QString::fromLocal8Bit(failure->c_str()) : QString();
}

}  // namespace vestara::report
