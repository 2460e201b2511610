// The employees of one year as the staff window's table shows them.
//
// The rows are read from the records file at once (a few fields each) but
// handed to the view in chunks as it scrolls, so a year of 100,000
// employees opens as quickly as one of a hundred. The search filter and the
// threshold of a marked change act on the rows in memory.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vestara::ui::staff {

class StaffModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Number, Name, Group, Mode, Total, Status, Change, ColumnCount };

  struct Row {
    std::string number;
    std::string name;
    int group = 0;      // 1..20; 0 when none was chosen
    bool makhsus = false;
    bool ok = false;
    double total = 0;   // Koll
    std::string totalText;
    std::string failure;
    std::optional<double> previousTotal;
    // The number and the name folded as the search folds what is typed.
    std::string searchKey;
    bool stale = false;                 // made from a previous year's decree corrected since
    bool review = false;                // a doubled seniority carried: the clerk checks it
    std::optional<std::string> leftOn;  // left service this year on this Jalali day
  };

  /// Text as the search compares it: `files::foldPersian` (the personnel
  /// numbers' folding: Persian digits, ي/ى as ی, ك as ک, ZWNJ and blanks
  /// dropped) and Latin letters in lower case.
  static std::string searchFolded(std::string_view text);

  /// Rows handed to the view at a time.
  static constexpr int kChunk = 256;

  explicit StaffModel(QObject* parent = nullptr);

  /// Reads the year's current decrees: those of employees in service, and
  /// those who left service too when `showLeft`.
  void load(vestara::store::Records& records, int year);
  void setShowLeft(bool show) { showLeft_ = show; }
  bool showsLeft() const { return showLeft_; }
  /// How many loaded rows are stale.
  int staleRows() const;
  void clear();
  /// Shows only the rows whose name or personnel number holds `text`, both
  /// folded by `searchFolded`.
  void setFilter(const QString& text);
  /// A change of the total against the previous year beyond this many
  /// percent, either way, is marked.
  void setThreshold(double percent);

  /// Every row of the year in personnel-number order, filter or not, for
  /// writing results computed elsewhere into; call `resultsChanged` after.
  std::vector<Row>& allRows() { return rows_; }
  void resultsChanged();

  const Row* rowAt(int row) const;
  int totalRows() const { return static_cast<int>(rows_.size()); }
  int matchingRows() const { return static_cast<int>(visible_.size()); }
  /// The change in percent, when there is a previous total to compare with.
  static std::optional<double> changePercent(const Row& row);
  bool marked(const Row& row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  void refilter();

  std::vector<Row> rows_;
  std::vector<int> visible_;  // indices into rows_ that match the filter
  int fetched_ = 0;           // rows of visible_ handed to the view
  QString filter_;
  double threshold_ = 10;
  bool showLeft_ = false;
};

}  // namespace vestara::ui::staff
