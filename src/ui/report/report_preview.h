// The report's print preview: the page painted by the same code that prints
// it, shown as an image, with print (and printer choice), zoom and save.
//
// It is an ordinary window: not maximised, not on top, and the main window
// stays usable while it is open. It opens zoomed to show the whole page.
#pragma once

#include <QImage>
#include <QWidget>

#include "report/report_page.h"
#include "report/report_pdf.h"

class QAction;
class QLabel;
class QScrollArea;

namespace vestara::report {

class PageView;

class ReportPreview : public QWidget {
  Q_OBJECT
 public:
  explicit ReportPreview(const ReportPage& page, const DecreeFile& file = {}, QWidget* parent = nullptr);

  /// Shows `page` in place of the one shown (a refill while open).
  void setPage(const ReportPage& page, const DecreeFile& file = {});
  const ReportPage& page() const { return page_; }

  /// Zoom as a share of the page's natural size on screen (1 = 100 %).
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  void zoomToWholePage();
  void zoomToPageWidth();

  /// The widget that shows the page.
  QWidget* pageView() const;
  /// Resolution the page is shown at for the current zoom (device pixels).
  double pageDpi() const;
  /// The pixels of the page image: those of pageDpi, at most 4096 x 5800
  /// (the view scales a capped image up).
  QSize pageImageSize() const;

  /// The main window no longer shows the decree on this page (a new
  /// calculation, or its total cleared): the preview says so and refuses to
  /// print or save until setPage refills it.
  void setOutOfDate();
  bool isOutOfDate() const { return outOfDate_; }

  /// Writes the page to `path` as PDF; an empty result means success. Out of
  /// date, it writes nothing and gives the reason.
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

}  // namespace vestara::report
