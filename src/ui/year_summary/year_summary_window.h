// The window «خلاصه سال»: a year's decrees at a glance for the finance
// office. The sums by salary group and by insurance fund, the spread of the
// totals and the change against the year before, printable and savable as
// an A4 PDF. It shows a glance computed below it (store/year_glance.h) and
// computes nothing itself.
#pragma once

#include <QWidget>
#include <memory>

#include "store/year_glance.h"

class QTableWidget;
namespace Ui {
class YearSummaryWindow;
}

namespace vestara::ui::year_summary {

class YearSummaryWindow : public QWidget {
  Q_OBJECT

 public:
  explicit YearSummaryWindow(QWidget* parent = nullptr);
  ~YearSummaryWindow() override;

  void showGlance(const vestara::store::YearGlance& glance, int year);
  const vestara::store::YearGlance& glance() const { return glance_; }
  int year() const { return year_; }

  /// Writes the summary as an A4 PDF to `path` (0600 when new); an empty
  /// text when it was written, else the reason in Persian.
  QString savePdf(const QString& path);

  Ui::YearSummaryWindow* ui() const { return ui_.get(); }

 private:
  void fill(QTableWidget* table, const std::vector<vestara::store::GlanceSum>& sums, bool funds);
  void printClicked();
  void pdfClicked();

  std::unique_ptr<Ui::YearSummaryWindow> ui_;
  vestara::store::YearGlance glance_;
  int year_ = 0;
};

}  // namespace vestara::ui::year_summary
