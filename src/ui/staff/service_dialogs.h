// The two small dialogs of an employee's decree: leaving service on a
// Jalali date, and a correction's reason and effective date.
#pragma once

#include <QDialog>
#include <string>

#include "store/year_book.h"

class QDateEdit;
class QDialogButtonBox;
class QLineEdit;

namespace vestara::ui::staff {

/// «خروج از خدمت»: the day the employee leaves service in the year
/// (today when it falls in the year, else 1 Farvardin).
class LeaveServiceDialog : public QDialog {
  Q_OBJECT
 public:
  LeaveServiceDialog(const QString& who, int year, QWidget* parent = nullptr);
  QDateEdit* dateEdit() const { return date_; }
  /// "1404/05/01".
  std::string date() const;

 private:
  QDateEdit* date_;
};

/// A correction of a stored decree: why, and from when it holds (1 Farvardin
/// of its year unless changed). It cannot be accepted without a reason.
class CorrectionDialog : public QDialog {
  Q_OBJECT
 public:
  CorrectionDialog(const QString& who, int year, QWidget* parent = nullptr);
  QLineEdit* reasonEdit() const { return reason_; }
  QDateEdit* dateEdit() const { return date_; }
  vestara::store::CorrectionNote note() const;
  /// Refused while there is no reason.
  void accept() override;

 private:
  QLineEdit* reason_;
  QDateEdit* date_;
  QDialogButtonBox* buttons_;
};

}  // namespace vestara::ui::staff
