// The rows of a roster that were not imported, with the reason of each, as
// a table a clerk can keep as CSV to mend the roster by.
#pragma once

#include <QDialog>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "files/result.h"

class QTableWidget;
class QLabel;

namespace vestara::ui::staff {

struct NotImported {
  std::size_t row = 0;  // the roster's row, 1 for the first under the header
  std::string number;
  std::string name;
  std::string reason;  // as the clerk reads it
};

/// Writes the rows as CSV (UTF-8 with its byte-order mark, so a
/// spreadsheet reads the Persian): «ردیف», «شماره پرسنلی», «نام», «علت»;
/// through the safe writer, a new file readable by its owner only.
Status writeNotImported(const std::filesystem::path& path, const std::vector<NotImported>& rows);

class ImportResults : public QDialog {
  Q_OBJECT

 public:
  ImportResults(int imported, std::vector<NotImported> rows, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  QLabel* summary() const { return summary_; }
  const std::vector<NotImported>& rows() const { return rows_; }
  /// Saves the table to `path`: a Persian reason when it failed, else empty.
  QString saveTo(const std::filesystem::path& path);

 private:
  void saveClicked();

  std::vector<NotImported> rows_;
  QTableWidget* table_;
  QLabel* summary_;
};

}  // namespace vestara::ui::staff
