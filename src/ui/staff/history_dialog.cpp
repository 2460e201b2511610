/*
 * Lists every decree of one personnel number in a read-only table, and lets a decree be shown and
 * a superseded one be restored. reload alone fills decrees_, superseded_ and the table, and it
 * runs at construction and after each successful restore, so the table's rows match decrees_ by
 * index. A decree counts as superseded when another decree in the list names it in supersedes, and
 * the restore button follows that flag for the current row. restoreClicked asks for a reason
 * through runDialog and passes it to restore, which goes through YearBook and sets changed_ for
 * the caller.
 */
#include "ui/staff/history_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "store/year_book.h"
#include "ui/staff/decree_text.h"
#include "ui/common/accessible.h"
#include "ui/staff/dialog_runner.h"
#include "ui/staff/number_box.h"
#include "ui/staff/prompt.h"

namespace vestara::ui::staff {
namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

HistoryDialog::HistoryDialog(vestara::store::Records& records, std::string number,
                             std::function<QString(const vestara::store::Decree&)> onShow, QWidget* parent)
    : QDialog(parent), records_(records), number_(std::move(number)), onShow_(std::move(onShow)) {
  setObjectName(QStringLiteral("historyDialog"));
  setWindowTitle(QStringLiteral("سابقه احکام %1").arg(u8(number_)));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  // Created with no rows; reload sets the row count.
  table_ = new QTableWidget(0, ColumnCount, this);
  table_->setObjectName(QStringLiteral("historyTable"));
  table_->setAccessibleName(QStringLiteral("احکام %1، هر حکم در یک سطر").arg(u8(number_)));
  table_->setHorizontalHeaderLabels({QStringLiteral("سال"), QStringLiteral("شماره حکم"), QStringLiteral("نوع حکم"),
                                     QStringLiteral("تاریخ صدور"), QStringLiteral("تاریخ اجرا"),
                                     QStringLiteral("نام در حکم"), QStringLiteral("جمع کل حکم"),
                                     QStringLiteral("وضعیت"), QStringLiteral("علت"), QStringLiteral("کاربر"),
                                     QStringLiteral("زمان ثبت"), QStringLiteral("تغییر نسبت به حکم قبلی")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells cannot be edited; restoring is the only change this dialog makes.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  layout->addWidget(table_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("بستن"));
  auto* show = buttons->addButton(QStringLiteral("نمایش در ماشین حساب (فقط خواندنی)"), QDialogButtonBox::ActionRole);
  restoreButton_ = buttons->addButton(QStringLiteral("بازگرداندن این حکم"), QDialogButtonBox::ActionRole);
  restoreButton_->setObjectName(QStringLiteral("restoreButton"));
  connect(show, &QPushButton::clicked, this, [this] {
    const int row = table_->currentRow();
    // Does nothing when no row is current (-1) or when no onShow callback was given.
    if (row < 0 || !onShow_) return;
    // The row indexes decrees_ directly, because reload lays out the table rows in the same order.
    if (const QString failure = onShow_(decrees_[static_cast<std::size_t>(row)]); !failure.isEmpty()) {
      tell(this, failure);
    }
  });
  connect(restoreButton_, &QPushButton::clicked, this, &HistoryDialog::restoreClicked);
  // Only the new row is used; a row of -1 disables the button.
  connect(table_, &QTableWidget::currentCellChanged, this,
          [this](int row) { restoreButton_->setEnabled(superseded(row)); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(1200, 420);
  // Runs after the table and the restore button exist, because reload fills the first and enables
  // the second.
  reload();
  common::makeAccessible(this);
}

bool HistoryDialog::superseded(int row) const {
  // The range is checked first, so -1 or a row past the list gives false instead of an
  // out-of-range read.
  return row >= 0 && row < static_cast<int>(superseded_.size()) && superseded_[static_cast<std::size_t>(row)];
}

void HistoryDialog::reload() {
  // Reads the history again from the records and replaces the previous copy entirely.
  decrees_ = records_.history(number_);
  superseded_.assign(decrees_.size(), false);
  // A quadratic scan, n*n comparisons for n decrees: a decree is superseded when any decree's
  // supersedes equals its id.
  for (std::size_t i = 0; i < decrees_.size(); ++i) {
    for (const auto& other : decrees_) {
      if (other.supersedes == decrees_[i].id) superseded_[i] = true;
    }
  }
  table_->setRowCount(static_cast<int>(decrees_.size()));
  for (std::size_t i = 0; i < decrees_.size(); ++i) {
    const auto& d = decrees_[i];
    const vestara::store::Decree* before = nullptr;
    // The predecessor is the decree whose id this one's supersedes names. If several match, the
    // last one in the list wins; if none match, the Changes cell stays empty.
    for (const auto& other : decrees_) {
      if (d.supersedes == other.id) before = &other;
    }
    // The cells follow the Column enum from Year to Changes, and a failed decree shows its Persian
    // reason in place of the total.
    const QString cells[ColumnCount] = {
        QString::number(d.year),
        QString::number(d.number),
        decreeTypeName(d.type),
        u8(d.issueDate),
        u8(d.effectiveDate),
        u8(d.name),
        d.ok() ? u8(d.total) : persianReason(*d.failure),
        superseded_[i] ? QStringLiteral("جایگزین شده") : QStringLiteral("جاری"),
        u8(d.reason),
        u8(d.userName),
        localJalaliTime(d.madeAt),
        before ? changesAgainst(*before, d) : QString(),
    };
    for (int c = 0; c < ColumnCount; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Only the Changes cell gets a tooltip, since its text can outgrow the column.
      if (c == Changes) item->setToolTip(cells[c]);
      table_->setItem(static_cast<int>(i), c, item);
    }
  }
  table_->resizeColumnsToContents();
  // The current row may point at a different decree after a reload, so the button is set again
  // from that row's flag.
  restoreButton_->setEnabled(superseded(table_->currentRow()));
}

QString HistoryDialog::restore(int row, const QString& reason) {
  // Refused before the store is touched when the row is out of range or still current.
  if (!superseded(row)) return QStringLiteral("فقط حکمی که جایگزین شده است بازگردانده می‌شود.");
  const auto restored =
      vestara::store::YearBook(records_).restore(decrees_[static_cast<std::size_t>(row)].id, reason.trimmed().toStdString());
  // The store's refusal comes back in Persian, and the list is left as it was.
  if (!restored) return persianReason(restored.failure().reason);
  changed_ = true;
  // Reloads so that the new restored decree and the changed states show; changed_ tells the caller
  // to refresh its own view.
  reload();
  return {};
}

void HistoryDialog::restoreClicked() {
  const int row = table_->currentRow();
  // A click without a superseded current row does nothing.
  if (!superseded(row)) return;
  QInputDialog ask(this);
  ask.setWindowTitle(QStringLiteral("بازگرداندن حکم"));
  ask.setLabelText(QStringLiteral("حکم شماره %1 سال %2 دوباره حکم جاری می‌شود. علت:")
                       .arg(decrees_[static_cast<std::size_t>(row)].number)
                       .arg(decrees_[static_cast<std::size_t>(row)].year));
  ask.setOkButtonText(QStringLiteral("بازگرداندن"));
  ask.setCancelButtonText(QStringLiteral("انصراف"));
  // findChild picks the dialog's text box, if it has one, so the box gets a spoken name.
  if (auto* reasonBox = ask.findChild<QLineEdit*>()) reasonBox->setAccessibleName(QStringLiteral("علت بازگرداندن"));
  common::makeAccessible(&ask);
  // Runs through runDialog so a test can answer the question; a cancel leaves the records
  // untouched.
  if (runDialog(ask) != QDialog::Accepted) return;
  // `row` was read before the question, so the decree restored is the one the question named.
  if (const QString failure = restore(row, ask.textValue()); !failure.isEmpty()) {
    tell(this, failure);
  }
}

}  // namespace vestara::ui::staff
