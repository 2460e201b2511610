// Opens the preview of the sample decree on its own, for looking at it and
// taking screenshots without driving the main window:
//   report_preview_demo [--mokhases] [--pdf FILE] [--window]
// With --pdf it writes the page to FILE and exits. With --window it opens
// the main window instead, types a case in, calculates, types the name and
// presses "مشاهده و چاپ نتیجه محاسبات", as a clerk would.
#include <QApplication>
#include <QStringList>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/look.h"
#include "ui/about/about_dialog.h"
#include "ui/main/main_window.h"
#include "ui/report/report_window.h"
#include "sample_case.h"
#include "report/report_pdf.h"
#include "ui/report/report_preview.h"

using vestara::ui::about::AboutDialog;
using vestara::ui::main::MainWindow;
using vestara::ui::report::ReportWindow;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  const QStringList args = QApplication::arguments();
  if (args.contains(QStringLiteral("--window"))) {
    MainWindow FMain;
    AboutDialog FormA(&FMain);
    ReportWindow Form2;
    FMain.attachWindows(&FormA, &Form2);
    FMain.show();
    QTimer::singleShot(300, &FMain, [&] {
      const std::pair<QLineEdit*, const char*> typed[] = {
          {FMain.Edit11, "90000"},     {FMain.Edit19, "18"},        {FMain.Edit14, "104000000"},
          {FMain.Edit15, "120000000"}, {FMain.Edit17, "130000000"}, {FMain.EAele, "9000000"},
          {FMain.EOlad, "9000000"},    {FMain.EHGabl, "12345678"},  {FMain.EAGabl, "1500000"},
          {FMain.Edit26, "5"},         {FMain.Edit5, "50"},         {FMain.Edit7, "100"},
          {FMain.Edit9, "3"},
      };
      for (auto [edit, text] : typed) edit->setText(QString::fromUtf8(text));
      FMain.ComboBox2->setCurrentIndex(11);
      FMain.ComboBox3->setCurrentIndex(0);
      FMain.CheckBox11->setChecked(true);
      FMain.Button1->click();
      FMain.Edit1->setText(QStringLiteral("علی محمدی"));
      FMain.Button2->click();
    });
    return app.exec();
  }
  const vestara::report::ReportPage page =
      vestara::report::sample::page(vestara::report::sample::run(args.contains(QStringLiteral("--mokhases"))));
  if (const qsizetype at = args.indexOf(QStringLiteral("--pdf")); at >= 0 && at + 1 < args.size()) {
    const QString error = vestara::report::writePdf(page, args[at + 1]);
    if (!error.isEmpty()) qCritical("%s", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
  }
  vestara::ui::report::ReportPreview preview(page);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  preview.setAttribute(Qt::WA_QuitOnClose, true);
  preview.show();
  return app.exec();
}
