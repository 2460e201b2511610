// The report window: holds the decree report's page and opens its preview.
// It is never shown itself. The main window fills it through `openReport`
// (its Button2) and sets the two mode captions on every switch of the
// allowance mode.
#pragma once

#include <QPointer>
#include <QWidget>

#include "report/decree_stamp.h"
#include "report/report_fill.h"
#include "report/report_page.h"
#include "ui/report/report_preview.h"

namespace vestara::ui::report {

class ReportWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReportWindow(QWidget* parent = nullptr);
  ~ReportWindow() override;

  /// Sets QRLabel31 and QRLabel57 (caption, then left edge).
  void setModeCaptions(const vestara::report::ModeCaptions& captions);

  /// Open report: refuses while the shown total is blank, fills the page in
  /// order (a failed conversion of EHGabl or EAGabl stops the fill), then
  /// opens the preview, or, when one is open already, shows the new fill in
  /// it and brings it forward. The outcome's message is for the caller to
  /// show; nothing is shown or opened when it is not Filled. `fingerprint`
  /// (the PDF's keywords) is the shown decree's; empty: the one of
  /// `controls`, read after the pass whose results they show.
  vestara::report::FillOutcome openReport(const vestara::calc::Controls& controls,
                                          const vestara::report::ReportAmounts& amounts,
                                          const std::string& fingerprint = {});

  /// The pages «ریز محاسبات» the preview offers with the next report (see
  /// ReportPreview::setDetails); nothing: none.
  void setDetails(std::optional<vestara::report::DetailsPage> details);

  /// The stored decree's year, numbers and effective date that the next
  /// report and its pages «ریز محاسبات» show; nothing: a calculator's
  /// decree, printed without them.
  void setStamp(std::optional<vestara::report::DecreeStamp> stamp);

  /// The main window's shown calculation changed or its total was cleared:
  /// an open preview no longer shows it and says so.
  void markOutOfDate();

  const vestara::report::ReportPage& page() const { return page_; }
  /// The open preview, or nullptr.
  ReportPreview* preview() const { return preview_; }

 private:
  vestara::report::ReportPage page_;
  std::optional<vestara::report::DetailsPage> details_;
  std::optional<vestara::report::DecreeStamp> stamp_;
  QPointer<ReportPreview> preview_;
};

}  // namespace vestara::ui::report
