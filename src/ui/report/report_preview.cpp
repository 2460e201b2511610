/*
 * Shows the report in its own window as one image of the decree page, and of the details pages
 * under it when asked for. The pages are rendered at the zoom's resolution and capped in size.
 * ReportPreview keeps the page, the file data, the details and the zoom; each change to them goes
 * through rerender, which hands a new image to PageView, and PageView only sizes and paints it.
 * The out-of-date flag goes through showState: it shows the note, disables print and save, and
 * greys the view. print, save and saveTo all refuse while the flag is set, until setPage clears
 * it.
 */
#include "ui/report/report_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "report/file_name.h"
#include "report/page_painter.h"
#include "report/report_pdf.h"

namespace vestara::ui::report {

using namespace vestara::report;

namespace {
// At 96 dpi and zoom 1, a 210 mm width comes to 210 / 25.4 × 96 ≈ 794 logical pixels.
constexpr double kScreenDpi = 96.0;  // the page at 100 %: millimetres as on a 96 dpi screen
// setZoom clamps every zoom step and every fitted zoom into this range.
constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 4.0;
constexpr int kPaperGap = 12;  // px of grey around the sheet
// The page image has at most this many pixels a side; a larger zoom has
// the view scale it up (zoom 4 on a 2x screen would otherwise paint some
// 228 MB on every step).
constexpr int kMaxImageWidth = 4096;
// These caps set the largest dpi in rerender; a 210 × 297 mm sheet reaches either cap at about 495
// dpi.
constexpr int kMaxImageHeight = 5800;

// Shown in the note above the page while out of date, and returned by saveTo as its error text.
const QString kOutOfDate = QStringLiteral(
    "این پیش نمایش، حکم نمایش داده شده در پنجره اصلی نیست. برای چاپ یا ذخیره، دوباره روی "
    "\"مشاهده و چاپ نتیجه محاسبات\" کلیک کنید.");
}  // namespace

// Shows the page image at the size of one zoom step; the image is painted by
// paintPage at the resolution of the device pixels it covers.
class PageView : public QWidget {
 public:
  // Parented to the scroll area and then handed to it with setWidget; fixed to the size of its
  // image plus a grey frame.
  explicit PageView(QWidget* parent) : QWidget(parent) {
    // Qt does not clear an opaque widget before painting, so paintEvent first fills the whole
    // rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void setImage(QImage image) {
    image_ = std::move(image);
    const qreal dpr = image_.devicePixelRatio();
    // Logical size is the image's device pixels divided by its ratio, plus the gap on each side. A
    // 1588 × 2246 image at ratio 2 gives 794 × 1123, so the widget is 818 × 1147.
    setFixedSize(qRound(image_.width() / dpr) + 2 * kPaperGap,
                 qRound(image_.height() / dpr) + 2 * kPaperGap);
    update();
  }
  const QImage& image() const { return image_; }
  // The sheet's place in logical pixels, inset by the gap. Both the paint and the veil use it.
  QRect sheetRect() const {
    const qreal dpr = image_.devicePixelRatio();
    return QRect(kPaperGap, kPaperGap, qRound(image_.width() / dpr), qRound(image_.height() / dpr));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // A darker copy of the sheet rect, 3 px right and down, painted before the sheet so that only
    // its edge shows as a shadow.
    p.fillRect(sheetRect().translated(3, 3), QColor(80, 80, 80));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Smooth scaling matters when a capped image has a ratio below the screen's and is stretched
    // to the sheet rect.
    p.drawImage(sheetRect(), image_);
    // Out of date: the old page stays readable behind a veil.
    if (!isEnabled()) p.fillRect(sheetRect(), QColor(128, 128, 128, 110));
  }

 private:
  QImage image_;
};

// page_ and file_ are copies, so later changes to the caller's page do not reach the preview until
// setPage.
ReportPreview::ReportPreview(const ReportPage& page, const DecreeFile& file, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page), file_(file) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QStringLiteral("پیش نمایش گزارش مولفه های حکم"));
  setLayoutDirection(Qt::RightToLeft);
  // Deleted on close, so anyone holding it needs a guarded pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing the main window ends the program even while a preview is open.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("previewTools"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  printAction_ = bar->addAction(QStringLiteral("چاپ..."), this, &ReportPreview::print);
  printAction_->setObjectName(QStringLiteral("printAction"));
  printAction_->setShortcut(QKeySequence::Print);
  saveAction_ = bar->addAction(QStringLiteral("ذخیره..."), this, &ReportPreview::save);
  saveAction_->setObjectName(QStringLiteral("saveAction"));
  saveAction_->setShortcut(QKeySequence::Save);
  bar->addSeparator();
  bar->addAction(QStringLiteral("کل صفحه"), this, &ReportPreview::zoomToWholePage)
      ->setObjectName(QStringLiteral("wholePageAction"));
  bar->addAction(QStringLiteral("عرض صفحه"), this, &ReportPreview::zoomToPageWidth)
      ->setObjectName(QStringLiteral("pageWidthAction"));
  bar->addAction(QStringLiteral("100٪"), this, [this] { setZoom(1.0); })
      ->setObjectName(QStringLiteral("actualSizeAction"));
  QAction* zoomIn = bar->addAction(QStringLiteral("بزرگ نمایی"), this, [this] { setZoom(zoom_ * 1.25); });
  zoomIn->setObjectName(QStringLiteral("zoomInAction"));
  zoomIn->setShortcut(QKeySequence::ZoomIn);
  QAction* zoomOut = bar->addAction(QStringLiteral("کوچک نمایی"), this, [this] { setZoom(zoom_ / 1.25); });
  zoomOut->setObjectName(QStringLiteral("zoomOutAction"));
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  detailsCheck_ = new QCheckBox(QStringLiteral("ریز محاسبات"), bar);
  detailsCheck_->setObjectName(QStringLiteral("detailsCheck"));
  detailsCheck_->setToolTip(QStringLiteral("صفحه های ریز محاسبات هر مولفه پس از صفحه حکم"));
  // Stays disabled until setDetails brings pages; ticking it rerenders with or without them.
  detailsCheck_->setEnabled(false);
  connect(detailsCheck_, &QCheckBox::toggled, this, [this] { rerender(); });
  bar->addWidget(detailsCheck_);
  bar->addSeparator();
  zoomLabel_ = new QLabel(bar);
  zoomLabel_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(zoomLabel_);
  // «بستن» in a bar of its own at the row's end, so a narrow window never
  // hides it in the tools' overflow menu.
  auto* closeBar = new QToolBar(this);
  closeBar->setObjectName(QStringLiteral("closeTools"));
  closeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  closeBar->addAction(QStringLiteral("بستن"), this, &QWidget::close)
      ->setObjectName(QStringLiteral("closeAction"));

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  // The PageView belongs to the scroll area, which centres it when it is smaller than the
  // viewport.
  view_ = new PageView(scroll_);
  scroll_->setWidget(view_);

  outOfDateNote_ = new QLabel(kOutOfDate, this);
  outOfDateNote_->setObjectName(QStringLiteral("outOfDateNote"));
  outOfDateNote_->setWordWrap(true);
  outOfDateNote_->setContentsMargins(8, 6, 8, 6);
  outOfDateNote_->setStyleSheet(QStringLiteral("background: #fff3cd; color: #7a4b00;"));
  outOfDateNote_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* tools = new QHBoxLayout;
  tools->setSpacing(0);
  tools->addWidget(bar, 1);
  tools->addWidget(closeBar);
  layout->addLayout(tools);
  layout->addWidget(outOfDateNote_);
  layout->addWidget(scroll_, 1);

  // A normal window holding the whole page at a comfortable height.
  QRect avail(0, 0, 1280, 900);
  if (QScreen* screen = QGuiApplication::primaryScreen()) avail = screen->availableGeometry();
  // Height is 85 % of the available screen, at least 400. Width follows the paper's shape, plus
  // frame and margin, and is never wider than the screen. With 900 px available and an A4 shape: h
  // = 765, w ≈ (705 × 0.707) + 24 + 40 ≈ 562.
  const int h = qMax(400, int(avail.height() * 0.85));
  const int w = qMin(avail.width(), int((h - 60) * kPaperWidth / kPaperHeight) + 2 * kPaperGap + 40);
  resize(w, h);
  // The first image is at zoom 1; showEvent refits it to the whole page once the viewport has its
  // real size.
  rerender();
}

void ReportPreview::setPage(const ReportPage& page, const DecreeFile& file) {
  page_ = page;
  file_ = file;
  // Clearing the flag before showState and rerender re-enables print and save, and lifts the veil
  // for the new page.
  outOfDate_ = false;
  showState();
  rerender();
}

// Nothing is rerendered: the old image stays, greyed by the disabled view.
void ReportPreview::setOutOfDate() {
  outOfDate_ = true;
  showState();
}

void ReportPreview::showState() {
  outOfDateNote_->setVisible(outOfDate_);
  printAction_->setEnabled(!outOfDate_);
  saveAction_->setEnabled(!outOfDate_);
  view_->setEnabled(!outOfDate_);
}

QWidget* ReportPreview::pageView() const { return view_; }

// Device pixels per inch for the zoom: 96 × zoom × ratio, rounded. Zoom 1.25 on a ratio-2 screen
// gives 240.
double ReportPreview::pageDpi() const { return qRound(kScreenDpi * zoom_ * devicePixelRatioF()); }

void ReportPreview::setZoom(double zoom) {
  zoom_ = qBound(kMinZoom, zoom, kMaxZoom);
  rerender();
}

void ReportPreview::zoomToWholePage() {
  // Room is the viewport minus the grey frame and 4 px more. The zoom is the smaller of the width
  // and height fits. A 560 × 700 viewport gives 532 / 794 ≈ 0.67 and 672 / 1123 ≈ 0.60, so height
  // wins at 0.60.
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPaperGap + 4, 2 * kPaperGap + 4);
  const double pageW = kPaperWidth / 25.4 * kScreenDpi;
  const double pageH = kPaperHeight / 25.4 * kScreenDpi;
  setZoom(qMin(room.width() / pageW, room.height() / pageH));
}

void ReportPreview::zoomToPageWidth() {
  // A page fitted to the width is taller than the viewport, so the vertical bar's width is kept
  // free in advance.
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  const double pageW = kPaperWidth / 25.4 * kScreenDpi;
  setZoom((scroll_->viewport()->width() - 2 * kPaperGap - 4 - bar) / pageW);
}

void ReportPreview::setDetails(std::optional<DetailsPage> details) {
  details_ = std::move(details);
  // The check box keeps its tick while disabled. showsDetails also needs details_, so an old tick
  // without details still gives one page.
  detailsCheck_->setEnabled(details_.has_value());
  rerender();
}

// setChecked emits toggled only on a real change, and only then rerenders.
void ReportPreview::setShowDetails(bool on) { detailsCheck_->setChecked(on); }

bool ReportPreview::showsDetails() const { return details_ && detailsCheck_->isChecked(); }

int ReportPreview::pageCount() const { return showsDetails() ? 1 + detailsPageCount(*details_) : 1; }

QSize ReportPreview::pageImageSize() const { return view_->image().size(); }

void ReportPreview::rerender() {
  const int pages = pageCount();
  // Three rules decide the size. The render is at the wanted dpi unless that would pass the cap.
  // The cap is divided by the square root of the page count, so four pages each get half the
  // single-page dpi and together have about as many pixels as one capped page. Example: zoom 4 at
  // ratio 2 wants 768 dpi; the A4 cap is about 495, so dpi is 495 and ratio is 2 × 495 / 768 ≈
  // 1.29, which keeps the sheet at zoom 4 size.
  const double wanted = pageDpi();
  // The pages together have no more pixels than one page at the cap.
  const double largest = std::min(kMaxImageWidth / (kPaperWidth / 25.4), kMaxImageHeight / (kPaperHeight / 25.4)) /
                         std::sqrt(double(pages));
  const double dpi = std::min(wanted, std::floor(largest));
  // A capped image keeps the zoom's size on screen: fewer pixels per point.
  const double ratio = devicePixelRatioF() * dpi / wanted;
  QImage image = renderPage(page_, dpi);
  if (pages > 1) {
    // The pages one under the other, a strip of the background between them.
    std::vector<QImage> all{std::move(image)};
    for (int i = 0; i + 1 < pages; ++i) all.push_back(renderDetailsPage(*details_, i, dpi));
    // The gap is in device pixels, so it shows as kPaperGap logical pixels. The last page has no
    // gap after it: three pages 1000 high with a 24 gap make 3 × 1024 − 24 = 3048.
    const int gap = qRound(kPaperGap * ratio);
    const int step = all[0].height() + gap;
    QImage stacked(all[0].width(), pages * step - gap, all[0].format());
    stacked.fill(QColor(128, 128, 128));
    QPainter p(&stacked);
    for (std::size_t i = 0; i < all.size(); ++i) p.drawImage(0, int(i) * step, all[i]);
    p.end();
    image = std::move(stacked);
  }
  // The ratio on the finished image tells PageView its logical size.
  image.setDevicePixelRatio(ratio);
  view_->setImage(std::move(image));
  zoomLabel_->setText(QStringLiteral("%1٪").arg(qRound(zoom_ * 100)));
}

void ReportPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The fit runs on the first show only; later shows keep the zoom the user chose.
  if (!zoomedOnce_) {
    zoomedOnce_ = true;
    zoomToWholePage();
  }
}

QString ReportPreview::saveTo(const QString& path) const {
  if (outOfDate_) return kOutOfDate;
  // Details pages are written only while they are shown, so the PDF matches the preview.
  return writePdf(page_, path, file_, showsDetails() ? &*details_ : nullptr);
}

void ReportPreview::print() {
  if (outOfDate_) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // The printer is fixed to portrait A4, one copy and one side, before the dialog, so these are
  // the dialog's defaults.
  printer.setFullPage(true);  // the painter's origin is the paper's corner
  printer.setCopyCount(1);
  printer.setDuplex(QPrinter::DuplexNone);
  printer.setPaperSource(QPrinter::Auto);
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("چاپ گزارش"));
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  // Cancelling the dialog prints nothing; a printer that refuses the painter gets a message
  // instead.
  if (!painter.begin(&printer)) {
    QMessageBox::critical(this, windowTitle(), QStringLiteral("چاپگر گزارش را نپذیرفت."));
    return;
  }
  paintPage(painter, page_);
  // The first page is the decree page, then each details page with index 0 to pageCount − 2, each
  // on a new sheet.
  for (int i = 0; i + 1 < pageCount(); ++i) {
    printer.newPage();
    paintDetailsPage(painter, *details_, i);
  }
  painter.end();
}

QString ReportPreview::proposedFileName() const {
  // The employee's name as the batch names its PDFs, without the row number.
  const Label* name = page_.label(u"QRLabel17");
  // A missing label, or a name that leaves an empty stem, gives the fixed default name.
  const QString stem = name ? safeFileStem(name->text.toStdString()) : QString();
  return (stem.isEmpty() ? QStringLiteral("گزارش حکم") : stem) + QStringLiteral(".pdf");
}

void ReportPreview::save() {
  if (outOfDate_) return;
  // An empty documents location falls back to the home folder.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(this, QStringLiteral("ذخیره گزارش"),
                     QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(proposedFileName()),
                     QStringLiteral("PDF (*.pdf)"));
  dialog.setObjectName(QStringLiteral("saveReportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog adds ".pdf" itself, so its question about replacing a file
  // is about the name that is written.
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // A cancelled dialog, or one that returns no file, leaves without writing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // saveTo returns an empty string on success; any other text is the reason shown.
  const QString error = saveTo(dialog.selectedFiles().constFirst());
  if (!error.isEmpty()) {
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("گزارش ذخیره نشد: ") + error);
  }
}

}  // namespace vestara::ui::report
