// The small dialogs of the staff window: leaving service on a Jalali date,
// a correction's reason and effective date, and the year a new year is.
#pragma once

#include <QDialog>
#include <string>

#include "store/year_book.h"

class QDateEdit;
class QDialogButtonBox;
class QLabel;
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

/// «سال تازه»: the year to make. The box takes Persian and Arabic-Indic
/// digits; a year outside 1300-1499, or no year at all, is refused with the
/// reason beside the box, naming it, and the dialog stays open.
class YearDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFirstYear = 1300;
  static constexpr int kLastYear = 1499;

  YearDialog(int offered, QWidget* parent = nullptr);
  QLineEdit* yearEdit() const { return year_; }
  QLabel* problemLabel() const { return problem_; }
  /// Why the box holds no year that can be made; empty when it does.
  QString problem() const;
  /// The year in the box; 0 while it is refused.
  int year() const;
  /// Refused, with the reason shown, while the box holds no such year.
  void accept() override;

 private:
  QLineEdit* year_;
  QLabel* problem_;
};

}  // namespace vestara::ui::staff
