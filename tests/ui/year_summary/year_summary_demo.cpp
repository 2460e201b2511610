// Shows «خلاصه سال» of a records file's year at the top left of the screen,
// for scripts/screenshots:  year_summary_demo FILE YEAR
#include <QApplication>
#include <cstdio>

#include "app/look.h"
#include "store/year_glance.h"
#include "ui/year_summary/year_summary_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: year_summary_demo FILE YEAR\n");
    return 2;
  }
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  auto records = vestara::store::Records::open(argv[1]);
  if (!records) {
    std::fprintf(stderr, "%s\n", records.reason().c_str());
    return 2;
  }
  const int year = std::atoi(argv[2]);
  const auto glance = vestara::store::yearGlance(**records, year);
  if (!glance) {
    std::fprintf(stderr, "%s\n", glance.reason().c_str());
    return 2;
  }
  vestara::ui::year_summary::YearSummaryWindow window;
  window.showGlance(*glance, year);
  window.setGeometry(0, 0, 1000, 760);
  window.show();
  return app.exec();
}
