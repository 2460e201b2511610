// The README's picture of «ریز محاسبات حکم»: the main window with a whole
// decree typed in and calculated, the details opened at the job allowance
// as a double-click on its box opens them, saved as PNG:
//   details_picture OUT.png
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/look.h"
#include "ui/about/about_dialog.h"
#include "ui/details/details_window.h"
#include "ui/main/main_window.h"
#include "ui/report/report_window.h"

using vestara::ui::about::AboutDialog;
using vestara::ui::main::MainWindow;
using vestara::ui::report::ReportWindow;
using vestara::ui::details::DetailsWindow;

// Takes the output path as its first argument. Returns 2 without an argument, 1 when the picture
// is not saved, and 0 on success.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  if (argc < 2) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);

  MainWindow FMain;
  AboutDialog FormA(&FMain);
  ReportWindow Form2;
  // The about and report windows are attached before show(), while the main window is still
  // hidden.
  FMain.attachWindows(&FormA, &Form2);
  FMain.show();
  const std::pair<QLineEdit*, const char*> typed[] = {
      {FMain.Edit11, "90000"},    {FMain.Edit19, "18"},       {FMain.Edit14, "104000000"},
      {FMain.Edit15, "120000000"}, {FMain.Edit17, "130000000"}, {FMain.EAele, "9000000"},
      {FMain.EOlad, "9000000"},   {FMain.EHGabl, "72000000"},  {FMain.EAGabl, "11000000"},
      {FMain.Edit26, "5"},        {FMain.Edit5, "50"},         {FMain.Edit7, "100"},
      {FMain.Edit8, "35"},        {FMain.Edit44, "10"},        {FMain.Edit12, "2"},
      {FMain.Edit9, "2"},
  };
  // setText fills the boxes directly, without key events; the values make a complete decree for
  // Button1 to calculate.
  for (const auto& [edit, text] : typed) edit->setText(QString::fromLatin1(text));
  FMain.ComboBox2->setCurrentIndex(9);
  FMain.ComboBox3->setCurrentIndex(0);
  FMain.CheckBox11->setChecked(true);
  FMain.CheckBox4->setChecked(true);
  // Button1 calculates, which must happen before the double-click, because a result box opens the
  // details only when results are shown.
  FMain.Button1->click();

  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  // The double-click at (5,5) is in E4's own coordinates and is delivered straight to the box, so
  // no window needs to be on screen.
  QApplication::sendEvent(FMain.E4, &dbl);
  DetailsWindow* details = FMain.detailsWindow();
  int status = 1;
  // The 400 ms delay lets the details window show and lay out before grab(). The details window is
  // the timer's context, and status stays 1 if the save fails.
  QTimer::singleShot(400, details, [&] {
    status = details->grab().save(out) ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
