// Opens the preview of the sample decree on its own, for looking at it and
// taking screenshots without driving the main window:
//   report_preview_demo [--mokhases] [--pdf FILE]
// With --pdf it writes the page to FILE and exits.
#include <QApplication>
#include <QStringList>

#include "app/look.h"
#include "sample_case.h"
#include "ui/report/report_pdf.h"
#include "ui/report/report_preview.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  const QStringList args = QApplication::arguments();
  const vestara::report::ReportPage page =
      vestara::report::sample::page(vestara::report::sample::run(args.contains(QStringLiteral("--mokhases"))));
  if (const qsizetype at = args.indexOf(QStringLiteral("--pdf")); at >= 0 && at + 1 < args.size()) {
    const QString error = vestara::report::writePdf(page, args[at + 1]);
    if (!error.isEmpty()) qCritical("%s", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
  }
  vestara::report::ReportPreview preview(page);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  preview.setAttribute(Qt::WA_QuitOnClose, true);
  preview.show();
  return app.exec();
}
