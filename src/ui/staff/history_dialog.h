// «سابقه احکام»: every decree of one employee, oldest year first, each with
// its number, type, dates, reason, author, local Jalali time, the name it
// was made with and what it changed against the decree it superseded. A
// decree can be shown in the calculator, read-only, and a superseded one
// restored: it becomes current again as a new decree of type "restored".
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

class QPushButton;
class QTableWidget;

namespace vestara::ui::staff {

class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  enum Column {
    Year, DecreeNo, Type, IssueDate, EffectiveDate, Name, Total, State, Reason, Author, Time, Changes, ColumnCount
  };

  /// `onShow` shows a decree in the calculator and returns why it did not.
  HistoryDialog(vestara::store::Records& records, std::string number,
                std::function<QString(const vestara::store::Decree&)> onShow, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  const std::vector<vestara::store::Decree>& decrees() const { return decrees_; }
  /// Whether the decree of `row` is superseded by another.
  bool superseded(int row) const;
  /// Restores the superseded decree of `row` with the clerk's reason; a
  /// Persian reason when refused, empty when done. The list is read again.
  QString restore(int row, const QString& reason);
  /// Whether anything was restored while the dialog was open.
  bool changedRecords() const { return changed_; }

 private:
  void reload();
  void restoreClicked();

  vestara::store::Records& records_;
  std::string number_;
  std::function<QString(const vestara::store::Decree&)> onShow_;
  std::vector<vestara::store::Decree> decrees_;
  std::vector<bool> superseded_;
  QTableWidget* table_;
  QPushButton* restoreButton_;
  bool changed_ = false;
};

}  // namespace vestara::ui::staff
