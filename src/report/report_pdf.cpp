#include "report/report_pdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "report/page_painter.h"

namespace vestara::report {

QString writePdf(const ReportPage& page, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return file.errorString();
  {
    QPdfWriter pdf(&file);
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("گزارش مولفه های حکم کارگزینی"));
    pdf.setCreator(QStringLiteral("Vestara"));
    QPainter painter;
    if (!painter.begin(&pdf)) return QStringLiteral("the PDF could not be started");
    paintPage(painter, page);
    if (!painter.end()) return QStringLiteral("the PDF could not be finished");
  }
  if (!file.flush() || file.error() != QFileDevice::NoError) return file.errorString();
  file.close();
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return {};
}

}  // namespace vestara::report
