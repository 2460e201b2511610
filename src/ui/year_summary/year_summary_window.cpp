/*
 * Shows a year glance in a window. It has two tables filled from the sums by group and by fund,
 * two chart widgets that run the page's own painting functions, and buttons to print the page or
 * save it as PDF. The window keeps its own copy of the glance and the year. showGlance replaces
 * that copy and refreshes the heading, tables and charts. Printing and saving later draw from the
 * same copy, and each chart holds a reference to it, so all of them show what was shown last.
 */
#include "ui/year_summary/year_summary_window.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <QTableWidget>

#include "calc/text_forms.h"
#include "files/safe_file.h"
#include "ui/common/accessible.h"
#include "ui/common/persian_reason.h"
#include "ui/year_summary/summary_page.h"
#include "ui_year_summary_window.h"

namespace vestara::ui::year_summary {

namespace {

using vestara::store::GlanceSum;
using vestara::store::YearGlance;

// One chart of the glance, drawn as the page draws it.
class Chart : public QWidget {
 public:
  using Paint = void (*)(QPainter&, const QRectF&, const YearGlance&, const QFont&);
  // The chart keeps a reference, not a copy, so the glance must outlive the widget. The window
  // passes its own member for this.
  Chart(const YearGlance& glance, Paint paint, const QString& name, QWidget* parent)
      : QWidget(parent), glance_(glance), paint_(paint) {
    setObjectName(name);
    setMinimumSize(360, 260);
    setFocusPolicy(Qt::StrongFocus);  // reachable by keyboard, read by its name
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QFont f = font();
    // At least 11 pixels, whatever size the widget's font actually resolves to, so chart text
    // stays legible.
    f.setPixelSize(std::max(11, QFontInfo(font()).pixelSize()));
    // The 4-pixel inset keeps the drawing clear of the focus frame painted after it.
    paint_(p, QRectF(rect()).adjusted(4, 4, -4, -4), glance_, f);
    if (hasFocus()) {
      p.setPen(QPen(palette().highlight().color(), 2));
      p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
  }

 private:
  const YearGlance& glance_;
  Paint paint_;
};

// A failure said in a box whose button speaks Persian with or without Qt's
// own translations.
void warn(QWidget* parent, const QString& text) {
  // The box takes its title from the parent, so parent must not be null.
  QMessageBox box(QMessageBox::Warning, parent->windowTitle(), text, QMessageBox::NoButton, parent);
  box.addButton(QStringLiteral("بستن"), QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace

YearSummaryWindow::YearSummaryWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::YearSummaryWindow>()) {
  ui_->setupUi(this);
  // Both charts point at glance_, which showGlance overwrites in place. A new year therefore needs
  // only a repaint, not new widgets.
  auto* spread = new Chart(glance_, &paintSpread, QStringLiteral("spreadChart"), this);
  spread->setAccessibleName(QStringLiteral("نمودار پراکندگی جمع کل احکام"));
  auto* change = new Chart(glance_, &paintChange, QStringLiteral("changeChart"), this);
  change->setAccessibleName(QStringLiteral("نمودار تغییر نسبت به سال قبل"));
  ui_->charts->addWidget(spread, 1);
  ui_->charts->addWidget(change, 1);
  for (QTableWidget* table : {ui_->groupTable, ui_->fundTable}) {
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setTabKeyNavigation(false);  // Tab leaves the table for the next control
  }
  connect(ui_->printButton, &QPushButton::clicked, this, &YearSummaryWindow::printClicked);
  connect(ui_->pdfButton, &QPushButton::clicked, this, &YearSummaryWindow::pdfClicked);
  connect(ui_->closeButton, &QPushButton::clicked, this, &QWidget::close);
  for (QPushButton* b : {ui_->printButton, ui_->pdfButton, ui_->closeButton}) {
    // The accessible name is the caption with its ellipsis removed, so screen readers do not speak
    // the dots.
    b->setAccessibleName(b->text().remove(QChar(u'…')));
    b->setAutoDefault(false);
  }
  // Tab moves through the tables, then the two charts, then the buttons. Each call links one
  // widget to the next.
  QWidget* const order[] = {ui_->groupTable, ui_->fundTable, spread, change, ui_->printButton, ui_->pdfButton, ui_->closeButton};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  common::makeAccessible(this);
}

YearSummaryWindow::~YearSummaryWindow() = default;

void YearSummaryWindow::fill(QTableWidget* table, const std::vector<GlanceSum>& sums, bool funds) {
  // clear drops the previous items and header labels before the new column count and labels are
  // set.
  table->clear();
  table->setColumnCount(4);
  table->setHorizontalHeaderLabels({funds ? QStringLiteral("نوع بیمه") : QStringLiteral("گروه"), QStringLiteral("تعداد"),
                                    QStringLiteral("جمع کل احکام (ریال)"), QStringLiteral("تغییر نسبت به سال قبل")});
  // One row per sum, in the order given, and the table takes ownership of each new item.
  table->setRowCount(static_cast<int>(sums.size()));
  for (int r = 0; r < table->rowCount(); ++r) {
    const GlanceSum& s = sums[static_cast<std::size_t>(r)];
    const QString name = funds ? QString::fromStdString(vestara::store::fundName(s.key)) : groupName(s.key);
    const QStringList cells = {name, QString::number(s.employees), QString::fromStdString(vestara::calc::amountText(s.total)),
                               changeText(s.changePercent())};
    for (int c = 0; c < cells.size(); ++c) table->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  table->resizeColumnsToContents();
}

void YearSummaryWindow::showGlance(const YearGlance& glance, int year) {
  // The charts, printing and PDF all read this copy later.
  glance_ = glance;
  year_ = year;
  setWindowTitle(QStringLiteral("خلاصه سال %1").arg(year));
  QString heading = summaryLine(glance);
  // The change is added to the heading only when there is something to compare with the year
  // before. compared is the head count behind the change.
  if (auto change = glance.all.changePercent()) {
    heading += QStringLiteral("؛ تغییر نسبت به سال قبل (%1 نفر): %2").arg(glance.all.compared).arg(changeText(change));
  }
  ui_->heading->setText(heading);
  fill(ui_->groupTable, glance.byGroup, false);
  fill(ui_->fundTable, glance.byFund, true);
  update();
  // The charts are child widgets that paint separately, so each is asked to repaint as well.
  for (QWidget* chart : findChildren<Chart*>()) chart->update();
}

QString YearSummaryWindow::savePdf(const QString& path) {
  const QByteArray bytes = summaryPdf(glance_, year_);
  // summaryPdf reports failure only through empty bytes.
  if (bytes.isEmpty()) return QStringLiteral("PDF خلاصه سال ساخته نشد.");
  vestara::files::SafeFileOptions options;
  options.privateFile = true;  // the year's amounts are the staff's
  const vestara::Status written = vestara::files::writeFileSafely(
      QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())), options);
  if (!written) {
    return QStringLiteral("«%1» نوشته نشد: %2").arg(path, common::persianReason(written.reason()));
  }
  return {};
}

void YearSummaryWindow::printClicked() {
  QPrinter printer(QPrinter::HighResolution);
  // Zero margins match the full-sheet layout that paintSummary assumes, as the PDF does.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("چاپ خلاصه سال"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Printing uses the window's font family, while the PDF uses the embedded report font.
  if (!paintSummary(printer, glance_, year_, font().family())) {
    warn(this, QStringLiteral("خلاصه سال چاپ نشد."));
  }
}

void YearSummaryWindow::pdfClicked() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("ذخیره PDF خلاصه سال"),
                                                    QStringLiteral("خلاصه-سال-%1.pdf").arg(year_),
                                                    QStringLiteral("PDF (*.pdf)"));
  // An empty path means the dialog was cancelled, and nothing is written.
  if (path.isEmpty()) return;
  if (const QString failure = savePdf(path); !failure.isEmpty()) warn(this, failure);
}

}  // namespace vestara::ui::year_summary
