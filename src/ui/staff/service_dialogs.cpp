#include "ui/staff/service_dialogs.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/staff/decree_text.h"

namespace vestara::ui::staff {
namespace {

QDialogButtonBox* okCancel(QDialog* dialog, const QString& ok) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

LeaveServiceDialog::LeaveServiceDialog(const QString& who, int year, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("leaveServiceDialog"));
  setWindowTitle(QStringLiteral("خروج از خدمت"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("%1 در سال %2 از خدمت خارج می‌شود. احکام او همه می‌مانند و "
                                              "بازگشت به خدمت شدنی است.")
                                   .arg(who)
                                   .arg(year),
                               this));
  auto* form = new QFormLayout;
  date_ = jalaliDateEdit(year, this);
  date_->setObjectName(QStringLiteral("leaveDate"));
  date_->setDate(defaultDayIn(year, true));
  form->addRow(QStringLiteral("تاریخ خروج از خدمت:"), date_);
  layout->addLayout(form);
  layout->addWidget(okCancel(this, QStringLiteral("خروج از خدمت")));
}

std::string LeaveServiceDialog::date() const { return jalaliDateText(date_->date()); }

CorrectionDialog::CorrectionDialog(const QString& who, int year, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("correctionDialog"));
  setWindowTitle(QStringLiteral("اصلاح حکم"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("حکم سال %1 %2 اصلاح می‌شود: حکم تازه‌ای جای حکم جاری را می‌گیرد "
                                              "و حکم جاری در سابقه می‌ماند.")
                                   .arg(year)
                                   .arg(who),
                               this));
  auto* form = new QFormLayout;
  reason_ = new QLineEdit(this);
  reason_->setObjectName(QStringLiteral("correctionReason"));
  form->addRow(QStringLiteral("علت اصلاح:"), reason_);
  date_ = jalaliDateEdit(year, this);
  date_->setObjectName(QStringLiteral("correctionEffectiveDate"));
  date_->setDate(defaultDayIn(year, false));
  form->addRow(QStringLiteral("تاریخ اجرا:"), date_);
  layout->addLayout(form);
  buttons_ = okCancel(this, QStringLiteral("ذخیره اصلاح"));
  layout->addWidget(buttons_);
  auto* ok = buttons_->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  connect(reason_, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
}

void CorrectionDialog::accept() {
  if (reason_->text().trimmed().isEmpty()) return;
  QDialog::accept();
}

vestara::store::CorrectionNote CorrectionDialog::note() const {
  return {reason_->text().trimmed().toStdString(), jalaliDateText(date_->date())};
}

}  // namespace vestara::ui::staff
