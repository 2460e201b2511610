/*
 * Builds the staff window's three modal right-to-left dialogs and reads their answers back: a
 * leaving date, a correction's reason and effective date, and a year to create. Each dialog gets
 * its OK and Cancel buttons from okCancel. The accepted signal reaches the dialog's virtual
 * accept, so CorrectionDialog and YearDialog can refuse by not calling QDialog::accept. Dates come
 * from a QDateEdit made by jalaliDateEdit and are returned as text by jalaliDateText.
 */
#include "ui/staff/service_dialogs.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/accessible.h"
#include "ui/staff/decree_text.h"
#include "ui/staff/number_box.h"

namespace vestara::ui::staff {
namespace {

// The buttons are parented to the dialog, which owns them; only the OK caption differs between
// dialogs.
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
  // defaultDayIn gets true here and false in CorrectionDialog, so the two dialogs may open on
  // different days of the same year.
  date_->setDate(defaultDayIn(year, true));
  form->addRow(QStringLiteral("تاریخ خروج از خدمت:"), date_);
  layout->addLayout(form);
  layout->addWidget(okCancel(this, QStringLiteral("خروج از خدمت")));
  common::makeAccessible(this);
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
  // OK starts disabled because the reason is empty, then follows the trimmed reason, so a reason
  // of blanks alone keeps it disabled.
  ok->setEnabled(false);
  connect(reason_, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
  common::makeAccessible(this);
}

void CorrectionDialog::accept() {
  // accept can also be reached by a direct call, not only through the button, so the blank-reason
  // rule is checked here too; returning leaves the dialog open.
  if (reason_->text().trimmed().isEmpty()) return;
  QDialog::accept();
}

vestara::store::CorrectionNote CorrectionDialog::note() const {
  // The reason is stored trimmed, the same text the enable rule judged.
  return {reason_->text().trimmed().toStdString(), jalaliDateText(date_->date())};
}

YearDialog::YearDialog(int offered, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("newYearDialog"));
  setWindowTitle(QStringLiteral("سال تازه"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  year_ = new QLineEdit(QString::number(offered), this);
  year_->setObjectName(QStringLiteral("newYear"));
  year_->setValidator(new TypingLimit(4, year_));
  form->addRow(QStringLiteral("سال:"), year_);
  layout->addLayout(form);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("newYearProblem"));
  // The label stays hidden until accept finds a problem, and any edit of the box hides it again.
  problem_->setStyleSheet(QStringLiteral("color: rgb(255, 140, 140);"));
  problem_->hide();
  layout->addWidget(problem_);
  layout->addWidget(okCancel(this, QStringLiteral("ساختن سال")));
  connect(year_, &QLineEdit::textChanged, problem_, &QLabel::hide);
  common::makeAccessible(this);
}

// Example: a box whose folded text is "1403" is all digits and within 1300..1499, so the result is
// empty. "12a" fails the digit test and "1299" fails the range test. An empty box folds to an
// empty string and counts as no number.
QString YearDialog::problem() const {
  const QString typed = year_->text();
  const std::string folded = foldedNumber(typed);
  bool number = !folded.empty();
  for (char ch : folded) number = number && ch >= '0' && ch <= '9';
  if (!number) return QStringLiteral("سال: «%1» سالی چهاررقمی نیست").arg(typed);
  // Only the first six characters go to stoi, so a long run of digits stays within int.
  const int y = std::stoi(folded.substr(0, 6));
  if (y < kFirstYear || y > kLastYear) {
    return QStringLiteral("سال: «%1» میان %2 و %3 نیست").arg(typed).arg(kFirstYear).arg(kLastYear);
  }
  return {};
}

// The whole folded text is converted only once problem() is empty; 0 lies outside the year range
// and so marks a refused box.
int YearDialog::year() const { return problem().isEmpty() ? std::stoi(foldedNumber(year_->text())) : 0; }

void YearDialog::accept() {
  // The reason is shown, and the box gets focus with its text selected, so typing replaces it
  // while the dialog stays open.
  if (const QString why = problem(); !why.isEmpty()) {
    problem_->setText(why);
    problem_->show();
    year_->setFocus();
    year_->selectAll();
    return;
  }
  QDialog::accept();
}

}  // namespace vestara::ui::staff
