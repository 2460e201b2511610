// Imports a roster into a records file's year through the staff window and
// shows the table of the rows not imported at the top left of the screen,
// for scripts/screenshots:  import_results_demo FILE YEAR ROSTER
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/look.h"
#include "ui/main/main_window.h"
#include "ui/staff/import_results.h"
#include "ui/staff/staff_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: import_results_demo FILE YEAR ROSTER\n");
    return 2;
  }
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  vestara::ui::staff::StaffWindow::setPrompt([](QWidget*, const QString& text, bool) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return false;
  });
  vestara::ui::main::MainWindow calculator;
  vestara::ui::staff::StaffWindow staff(calculator);
  if (!staff.openRecords(argv[1])) return 2;
  staff.showYear(std::atoi(argv[2]));
  if (const QString failure = staff.importRoster(argv[3]); !failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
    return 2;
  }
  vestara::ui::staff::ImportResults* results = staff.importResults();
  if (!results) {
    std::fprintf(stderr, "every row was imported\n");
    return 2;
  }
  results->setGeometry(0, 0, 820, 360);
  results->show();
  return app.exec();
}
