/*
 * Turns one year's employee summaries from Records into table rows and hands them to a view in
 * chunks. load copies every summary into rows_. refilter puts into visible_ the indices of rows
 * whose searchKey holds the folded filter, and fetched_ counts how many of those the view has,
 * starting at one chunk and growing through fetchMore. Every row index the view uses is a position
 * in the fetched part of visible_, translated by rowAt. Results written into allRows() from
 * outside are repainted through resultsChanged.
 */
#include "ui/staff/staff_model.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <cmath>

#include "calc/window_rules.h"
#include "files/text.h"
#include "ui/staff/number_box.h"

namespace vestara::ui::staff {

StaffModel::StaffModel(QObject* parent) : QAbstractTableModel(parent) {}

void StaffModel::load(vestara::store::Records& records, int year) {
  std::vector<Row> rows;
  records.forEachSummary(year, [&](vestara::store::YearSummary& e) {
    if (e.leftOn && !showLeft_) return;  // left service this year: off the active list, every decree kept
    Row r;
    r.number = std::move(e.number);
    r.name = std::move(e.name);
    // A stored group of "0" shows as 1 and "19" as 20; an empty group or "-1" becomes 0, which
    // data shows as an empty cell.
    r.group = e.group.empty() || e.group == "-1" ? 0 : std::atoi(e.group.c_str()) + 1;
    r.makhsus = e.mode == "1";
    r.ok = !e.failure;
    r.total = e.total;
    r.totalText = std::move(e.totalText);
    if (e.failure) r.failure = std::move(*e.failure);
    r.previousTotal = e.previousTotal;
    // A line end between them: no match runs from the number into the name.
    r.searchKey = searchFolded(r.number) + '\n' + searchFolded(r.name);
    r.stale = e.stale;
    r.review = e.review;
    r.leftOn = std::move(e.leftOn);
    rows.push_back(std::move(r));
  });
  // The rows are built before the reset begins, so the view never sees a half-filled list;
  // refilter runs inside the reset because it changes visible_ and fetched_.
  beginResetModel();
  rows_ = std::move(rows);
  refilter();
  endResetModel();
}

int StaffModel::staleRows() const {
  int stale = 0;
  for (const Row& r : rows_) stale += r.stale ? 1 : 0;
  return stale;
}

void StaffModel::clear() {
  beginResetModel();
  rows_.clear();
  visible_.clear();
  fetched_ = 0;
  endResetModel();
}

// Only ASCII capitals are lowered; every byte of a multi-byte UTF-8 character is above 0x7F and
// passes unchanged.
std::string StaffModel::searchFolded(std::string_view text) {
  std::string out = vestara::files::foldPersian(text, vestara::files::Blanks::Remove);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Callers wrap this in a model reset. An empty key matches every row; with 1,000 matches, fetched_
// starts at 256.
void StaffModel::refilter() {
  visible_.clear();
  const std::string key = searchFolded(filter_.toStdString());
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const Row& r = rows_[static_cast<std::size_t>(i)];
    if (key.empty() || r.searchKey.find(key) != std::string::npos) visible_.push_back(i);
  }
  fetched_ = std::min(kChunk, static_cast<int>(visible_.size()));
}

void StaffModel::setFilter(const QString& text) {
  // An unchanged filter returns before resetting, so a repeated signal does not cost the view its
  // selection.
  if (text == filter_) return;
  beginResetModel();
  filter_ = text;
  refilter();
  endResetModel();
}

void StaffModel::setThreshold(double percent) {
  threshold_ = percent;
  // With the threshold, only the Change column of rows already in the view can change colour; rows
  // fetched later are read fresh.
  if (fetched_ > 0) emit dataChanged(index(0, Change), index(fetched_ - 1, Change));
}

void StaffModel::resultsChanged() {
  // The range from Mode to Change holds Total, Status and Change, the columns a recomputation
  // writes.
  if (fetched_ > 0) emit dataChanged(index(0, Mode), index(fetched_ - 1, Change));
}

const StaffModel::Row* StaffModel::rowAt(int row) const {
  // A row is valid only within fetched_, the count the view knows; beyond it the result is null.
  if (row < 0 || row >= fetched_) return nullptr;
  return &rows_[static_cast<std::size_t>(visible_[static_cast<std::size_t>(row)])];
}

std::optional<double> StaffModel::changePercent(const Row& row) {
  // Example: a total of 110,000 against a previous 100,000 gives 10. A failed row, a missing
  // previous total, or a previous total of zero (which would divide by zero) gives no value.
  if (!row.ok || !row.previousTotal || *row.previousTotal == 0) return std::nullopt;
  return (row.total - *row.previousTotal) / *row.previousTotal * 100;
}

bool StaffModel::marked(const Row& row) const {
  const auto change = changePercent(row);
  // The comparison is strict: with the threshold at 10, a change of exactly 10 is not marked, but
  // -12 is.
  return change && std::abs(*change) > threshold_;
}

int StaffModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fetched_; }

int StaffModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant StaffModel::data(const QModelIndex& index, int role) const {
  const Row* r = rowAt(index.row());
  if (r == nullptr) return {};
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case Number: return QString::fromUtf8(r->number);
      case Name: return QString::fromUtf8(r->name);
      case Group: return r->group > 0 ? QVariant(r->group) : QVariant();
      case Mode: return QString::fromUtf8(vestara::calc::allowanceMode(r->makhsus).resultCaption).remove(u':');
      case Total: return QString::fromUtf8(r->totalText);
      case Status: {
        // The status shows the first case that holds, in this order: failure, left service, stale,
        // review, then correct.
        if (!r->ok) return persianReason(r->failure);
        if (r->leftOn) return QStringLiteral("خروج از خدمت: ") + QString::fromUtf8(*r->leftOn);
        if (r->stale) return QStringLiteral("حکم سال قبل اصلاح شده");
        if (r->review) return QStringLiteral("نیاز به بررسی: افزایش سنواتی مضاعف");
        return QStringLiteral("درست");
      }
      case Change: {
        const auto change = changePercent(*r);
        if (!change) return {};
        // Kept left to right, so the sign stays before the number.
        return QStringLiteral("\u2066%1%2 %\u2069").arg(*change > 0 ? QStringLiteral("+") : QString()).arg(*change, 0, 'f', 1);
      }
      default: return {};
    }
  }
  if (role == Qt::ForegroundRole && index.column() == Status && !r->ok) return QBrush(QColor(255, 140, 140));
  // Dark text on the pale mark, as the change column has: the look's light
  // text would not read on it.
  if (role == Qt::ForegroundRole && index.column() == Status && r->ok && (r->stale || r->review)) {
    return QBrush(QColor(40, 20, 0));
  }
  if (role == Qt::BackgroundRole && index.column() == Status && r->ok && (r->stale || r->review)) {
    return QBrush(QColor(255, 236, 179));
  }
  if (role == Qt::ForegroundRole && index.column() == Change && marked(*r)) return QBrush(QColor(40, 20, 0));
  if (role == Qt::BackgroundRole && index.column() == Change && marked(*r)) {
    // A marked rise gets the pale amber background, and a marked fall gets a pale red one.
    return QBrush(*changePercent(*r) > 0 ? QColor(255, 236, 179) : QColor(255, 205, 210));
  }
  if (role == Qt::ToolTipRole && index.column() == Status && !r->ok) return persianReason(r->failure);
  return {};
}

QVariant StaffModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Number: return QStringLiteral("شماره پرسنلی");
    case Name: return QStringLiteral("نام و نام خانوادگی");
    case Group: return QStringLiteral("گروه");
    case Mode: return QStringLiteral("نوع فوق العاده");
    case Total: return QStringLiteral("جمع کل حکم");
    case Status: return QStringLiteral("وضعیت");
    case Change: return QStringLiteral("تغییر نسبت به سال قبل");
    default: return {};
  }
}

bool StaffModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && fetched_ < static_cast<int>(visible_.size());
}

// Example: with 600 matching rows the view holds 256, then 512, then 600; the last fetch adds 88.
void StaffModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  const int more = std::min(kChunk, static_cast<int>(visible_.size()) - fetched_);
  if (more <= 0) return;
  beginInsertRows({}, fetched_, fetched_ + more - 1);
  fetched_ += more;
  endInsertRows();
}

}  // namespace vestara::ui::staff
