#include "ui/report/report_window.h"

#include "calc/fingerprint.h"
#include "ui/report/report_preview.h"

namespace vestara::ui::report {

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("Form2");
  setLayoutDirection(Qt::RightToLeft);
}

ReportWindow::~ReportWindow() { delete preview_.data(); }

void ReportWindow::setModeCaptions(const vestara::report::ModeCaptions& captions) {
  page_.setModeCaptions(captions);
}

void ReportWindow::setDetails(std::optional<vestara::report::DetailsPage> details) {
  details_ = std::move(details);
}

void ReportWindow::setStamp(std::optional<vestara::report::DecreeStamp> stamp) { stamp_ = std::move(stamp); }

void ReportWindow::markOutOfDate() {
  if (preview_) preview_->setOutOfDate();
}

vestara::report::FillOutcome ReportWindow::openReport(const vestara::calc::Controls& controls,
                                                const vestara::report::ReportAmounts& amounts,
                                                const std::string& fingerprint) {
  const vestara::report::FillOutcome outcome = vestara::report::fillPage(page_, controls, amounts);
  if (!outcome.ok()) return outcome;
  vestara::report::stampPage(page_, stamp_);
  if (details_) details_->stamp = stamp_;
  // The saved PDF can be matched with the decree's record.
  const vestara::report::DecreeFile file{
      fingerprint.empty() ? vestara::calc::decreeFingerprint(controls) : fingerprint, {}};
  if (preview_ && preview_->isVisible()) {
    preview_->setDetails(details_);
    preview_->setPage(page_, file);
    preview_->raise();
    preview_->activateWindow();
    return outcome;
  }
  // A closed preview is on its way out (it deletes itself on close).
  if (preview_) preview_->deleteLater();
  // Its own window, parented here so that it goes with the report window.
  preview_ = new ReportPreview(page_, file, this);
  preview_->setDetails(details_);
  preview_->show();
  return outcome;
}

}  // namespace vestara::ui::report
