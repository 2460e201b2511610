// The report's print preview: the page painted by the same code that prints
// it, shown as an image, with print (and printer choice), zoom and save.
//
// It is an ordinary window: not maximised, not on top, and the main window
// stays usable while it is open. It opens zoomed to show the whole page.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "report/details_page.h"
#include "report/report_page.h"
#include "report/report_pdf.h"

class QAction;
class QCheckBox;
class QLabel;
class QScrollArea;

namespace vestara::ui::report {

// The report library's page and its files, by their short names here.
using vestara::report::DecreeFile;
using vestara::report::DetailsPage;
using vestara::report::ReportPage;

class PageView;

class ReportPreview : public QWidget {
  Q_OBJECT
 public:
  explicit ReportPreview(const ReportPage& page, const DecreeFile& file = {}, QWidget* parent = nullptr);

  /// Shows `page` in place of the one shown (a refill while open).
  void setPage(const ReportPage& page, const DecreeFile& file = {});
  const ReportPage& page() const { return page_; }

  /// The pages «ریز محاسبات» of the shown decree; nothing: there are none
  /// to offer. They are printed and saved only while the check box
  /// "ریز محاسبات" is ticked; it starts unticked, so the report is the one
  /// decree page unless asked for.
  void setDetails(std::optional<DetailsPage> details);
  void setShowDetails(bool on);
  bool showsDetails() const;
  /// Pages printed or saved: 1, or 1 and the details pages.
  int pageCount() const;

  /// Zoom as a share of the page's natural size on screen (1 = 100 %).
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  void zoomToWholePage();
  void zoomToPageWidth();

  /// The widget that shows the page.
  QWidget* pageView() const;
  /// Resolution the page is shown at for the current zoom (device pixels).
  double pageDpi() const;
  /// The pixels of the image of the pages shown: those of pageDpi, at most
  /// 4096 x 5800 for the decree page alone; the details pages under it share
  /// about as many (the view scales a capped image up).
  QSize pageImageSize() const;

  /// The main window no longer shows the decree on this page (a new
  /// calculation, or its total cleared): the preview says so and refuses to
  /// print or save any of its pages until setPage refills it.
  void setOutOfDate();
  bool isOutOfDate() const { return outOfDate_; }

  /// Writes the pages shown (pageCount) to `path` as PDF; an empty result
  /// means success. Out of date, it writes nothing and gives the reason.
  QString saveTo(const QString& path) const;

  /// Asks for a printer (and its settings) and prints the page.
  void print();
  /// The name the save proposes: the employee's name made safe for a file
  /// name ("علی_رضایی.pdf"), or "گزارش حکم.pdf" without one.
  QString proposedFileName() const;
  /// Asks where to save, proposing a PDF named after the employee in the
  /// documents folder; asks before replacing a file; writes safely.
  void save();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rerender();
  void showState();

  ReportPage page_;
  DecreeFile file_;
  std::optional<DetailsPage> details_;
  QCheckBox* detailsCheck_ = nullptr;
  double zoom_ = 1.0;
  bool zoomedOnce_ = false;
  QScrollArea* scroll_ = nullptr;
  PageView* view_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* outOfDateNote_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  bool outOfDate_ = false;
};

}  // namespace vestara::ui::report
