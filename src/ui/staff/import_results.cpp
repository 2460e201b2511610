/*
 * Shows the roster rows that were not imported and saves them as CSV. writeNotImported first
 * builds the whole CSV in an open_memstream buffer, then passes the finished text to
 * writeFileSafely in one call, so a failure while building returns before any file is written.
 * ImportResults keeps its rows and fills a four-column read-only table from them. Its save button
 * asks for a path and runs saveTo, whose Persian failure is shown through tell.
 */
#include "ui/staff/import_results.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "files/safe_file.h"
#include "ui/common/accessible.h"
#include "roster/csv_writer.h"
#include "ui/staff/number_box.h"
#include "ui/staff/prompt.h"

namespace vestara::ui::staff {

Status writeNotImported(const std::filesystem::path& path, const std::vector<NotImported>& rows) {
  std::string text;
  {
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream grows `buffer` as the writer writes; `buffer` and `size` hold the final text only
    // after fclose.
    std::FILE* mem = ::open_memstream(&buffer, &size);
    if (mem == nullptr) return fail("حافظه کافی نیست");
    bool ok;
    {
      // The writer lives in its own block, so it is destroyed before the stream is closed.
      vestara::roster::CsvWriter w(mem, /*forSpreadsheets=*/true);
      // Written raw so that the byte-order mark goes out as three plain bytes ahead of the first
      // field.
      w.raw("\xEF\xBB\xBF");
      for (const char* header : {"ردیف", "شماره پرسنلی", "نام", "علت"}) w.field(header);
      w.endRow();
      for (const auto& r : rows) {
        w.field(std::to_string(r.row));
        w.text(r.number);
        w.text(r.name);
        w.text(r.reason);
        w.endRow();
      }
      // flush reports whether every write reached the stream.
      ok = w.flush();
    }
    // The stream is closed even when flush failed, and both results count.
    ok = std::fclose(mem) == 0 && ok;
    // The text is copied only after a clean close; the buffer is freed either way.
    if (ok) text.assign(buffer, size);
    std::free(buffer);
    // Every failure here is reported as lack of memory, the only thing a memory stream uses.
    if (!ok) return fail("حافظه کافی نیست");
  }
  // Only the finished text reaches the disk.
  return vestara::files::writeFileSafely(path, text);
}

ImportResults::ImportResults(int imported, std::vector<NotImported> rows, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)) {
  setWindowTitle(QStringLiteral("نتیجه ورود فهرست"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  // Counts rows_ rather than the parameter, which has been moved from by now.
  summary_ = new QLabel(QStringLiteral("%1 ردیف وارد شد؛ %2 ردیف زیر وارد نشد:").arg(imported).arg(rows_.size()));
  summary_->setObjectName(QStringLiteral("importSummary"));
  layout->addWidget(summary_);
  table_ = new QTableWidget(static_cast<int>(rows_.size()), 4, this);
  table_->setObjectName(QStringLiteral("notImportedTable"));
  table_->setAccessibleName(QStringLiteral("ردیف‌های واردنشده فهرست و علت هر یک"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("ردیف"), QStringLiteral("شماره پرسنلی"), QStringLiteral("نام"), QStringLiteral("علت")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // Table rows follow the order of rows_, and the first column shows the roster row, not the table
  // index.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto& r = rows_[i];
    const int row = static_cast<int>(i);
    table_->setItem(row, 0, new QTableWidgetItem(QString::number(r.row)));
    table_->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(r.number)));
    table_->setItem(row, 2, new QTableWidgetItem(QString::fromUtf8(r.name)));
    auto* reason = new QTableWidgetItem(QString::fromUtf8(r.reason));
    // The reason is repeated as a tooltip, since a long reason is cut off by its column.
    reason->setToolTip(reason->text());
    table_->setItem(row, 3, reason);
  }
  table_->resizeColumnsToContents();
  layout->addWidget(table_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("بستن"));
  auto* save = buttons->addButton(QStringLiteral("ذخیره به صورت CSV…"), QDialogButtonBox::ActionRole);
  save->setObjectName(QStringLiteral("saveNotImported"));
  connect(save, &QPushButton::clicked, this, &ImportResults::saveClicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(820, 420);
  common::makeAccessible(this);
}

QString ImportResults::saveTo(const std::filesystem::path& path) {
  if (const Status written = writeNotImported(path, rows_); !written) {
    // The message names the path and gives the writer's reason in Persian.
    return QStringLiteral("«%1» نوشته نشد: %2").arg(QString::fromUtf8(path.string()), persianReason(written.reason()));
  }
  return {};
}

void ImportResults::saveClicked() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("ذخیره ردیف‌های واردنشده"),
                                                    QStringLiteral("وارد-نشده.csv"), QStringLiteral("CSV (*.csv)"));
  // An empty path means the file dialog was cancelled, so nothing is written.
  if (path.isEmpty()) return;
  if (const QString failure = saveTo(path.toStdString()); !failure.isEmpty()) {
    tell(this, failure);
  }
}

}  // namespace vestara::ui::staff
