// The records file: one SQLite database holding the staff, each year's base
// data and every decree ever saved.
//
// A saved decree is never changed: a correction is a new decree for the same
// employee and year that supersedes the earlier one, and the history keeps
// both. The current decree of an employee and year is the one no other
// decree supersedes. Every change runs in a transaction.
//
// Opening checks the file read-only first and refuses, leaving it as it was,
// a file that is not a Vestara records file, one made by a newer version,
// or a damaged one. Only then is it opened for writing and brought to the
// current schema.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/controls.h"
#include "decree.h"
#include "files/result.h"
#include "sqlite.h"

namespace vestara::store {

/// `vestara.db` in the current directory.
std::filesystem::path defaultRecordsPath();

struct Employee {
  std::string number;        // personnel number, the key
  std::string name;
  std::string nationalCode;  // empty when not given
};

/// One row of a year's list: the employee, the current decree and the total
/// of the employee's current decree of the latest earlier year, if any.
struct YearEntry {
  Employee employee;
  Decree decree;
  std::optional<double> previousTotal;
  bool stale = false;                 // made from a previous year's decree that was corrected since
  bool review = false;                // carried a doubled seniority (`CheckBox12`): the clerk checks `EAGabl`
  std::optional<std::string> leftOn;  // the Jalali date the employee left service in this year
};

/// What a year's list shows of an employee, read without the whole decree.
struct YearSummary {
  std::string number;
  std::string name;
  std::string group;      // `ComboBox2`'s stored index
  std::string mode;       // `RadioButton2`: "1" for the "مخصوص" mode
  std::optional<std::string> failure;
  double total = 0;       // Koll
  std::string totalText;  // E16
  std::optional<double> previousTotal;
  bool stale = false;
  bool review = false;
  std::optional<std::string> leftOn;
};

/// A failure while reading or writing an open file (a full disk, a lock held
/// by another program); `what()` is a Persian sentence. The year book turns
/// it into a `Status` for its callers.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Records {
 public:
  /// The schema this program writes.
  static constexpr int kSchemaVersion = 5;
  /// `PRAGMA application_id` of a Vestara records file ("VSTR").
  static constexpr std::int32_t kApplicationId = 0x56535452;

  /// Opens the file, creating it when it does not exist or is empty. A
  /// refusal's reason is one Persian line. `schemaUpTo` stops the migrations
  /// early (to make older files in tests).
  static Result<std::unique_ptr<Records>> open(const std::filesystem::path& path, int schemaUpTo = kSchemaVersion);
  /// The same, with the refusal's reason in `reason` and nothing returned.
  static std::unique_ptr<Records> open(const std::filesystem::path& path, std::string& reason,
                                       int schemaUpTo = kSchemaVersion);

  const std::filesystem::path& path() const { return path_; }

  // Employees.
  /// Adds or updates an employee. Refused, with a Persian reason, for no
  /// personnel number or a wrong national code.
  Status putEmployee(const Employee& employee);
  std::optional<Employee> employee(std::string_view number);
  /// The employee whose number is `number` as written or, failing that, one
  /// whose number folds to the same (`foldPersian`).
  std::optional<Employee> holderOf(std::string_view number);
  /// Numbers stored before numbers were folded that fold alike, each group
  /// in number order: the clerk's to sort out.
  std::vector<std::vector<std::string>> numbersFoldingAlike();
  /// How many decrees the employee has, superseded ones included.
  std::int64_t decreeCount(std::string_view number);
  /// Removes an employee who has no decree at all; false when there is one
  /// (decrees are never deleted) or no such employee.
  bool removeEmployee(std::string_view number);
  /// The Jalali date the employee left service in `year`, if so.
  std::optional<std::string> leftService(std::string_view number, int year);
  /// Records the leaving (a date) or the return (nothing).
  void setLeftService(std::string_view number, int year, const std::optional<std::string>& date);

  // Years.
  void putYear(int year, const calc::BaseDataLines& base);
  std::optional<calc::BaseDataLines> yearBase(int year);
  std::vector<int> years();

  // Decrees.
  /// Stores a decree as the current one of its employee and year; the one
  /// that was current is superseded. The employee and year must exist. The
  /// decree gets the year's next number, its type (an "annual" or "import"
  /// one that supersedes becomes a "correction"), today's Jalali date, its
  /// year's first day as effective date unless given, and the account's
  /// name; they are written back into `decree`.
  std::int64_t saveDecree(Decree decree);
  std::optional<Decree> currentDecree(std::string_view number, int year);
  std::optional<Decree> decree(std::int64_t id);
  /// Whether no decree supersedes the decree `id`.
  bool isCurrent(std::int64_t id);
  /// Every decree of the employee, oldest year first, in saving order.
  std::vector<Decree> history(std::string_view number);
  /// The year's current decrees in personnel-number order.
  void forEachCurrent(int year, const std::function<void(YearEntry&)>& onEntry);
  /// At most `limit` of them whose personnel number comes after `after`:
  /// a long year read a part at a time.
  void forEachCurrentAfter(int year, std::string_view after, std::size_t limit,
                           const std::function<void(YearEntry&)>& onEntry);
  std::vector<YearEntry> currentDecrees(int year);
  /// Only the inputs of the year's current decrees, in the same order.
  void forEachCurrentInputs(int year, const std::function<void(const std::string& number, InputTexts&)>& onEntry);
  /// The same in brief, for long lists.
  void forEachSummary(int year, const std::function<void(YearSummary&)>& onEntry);
  std::int64_t currentCount(int year);
  /// Records the clerk's confirmation of the current decree `id` that asks
  /// for review (a carried doubled seniority); its amounts stay as stored.
  /// False when it is not current or asks for nothing.
  bool confirmReview(std::int64_t id);

  /// Many changes in one transaction, with the statements prepared once.
  /// Nothing is stored unless `commit()` is called.
  class Writer {
   public:
    explicit Writer(Records& records);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void putYear(int year, const calc::BaseDataLines& base);
    /// Adds the employee or, when `name` is not empty, renames it; returns
    /// the name it had when it was renamed.
    std::optional<std::string> touchEmployee(std::string_view number, std::string_view name);
    /// The number as the file stores it: as written when an employee holds
    /// it so, else folded.
    std::string storedNumber(std::string_view number);
    Status putEmployee(const Employee& employee);
    std::int64_t saveDecree(Decree& decree);
    void commit();

   private:
    Records& records_;
    sql::Transaction transaction_;
    // Once per transaction: the day it is stored on, each year's next
    // decree number, and the last number looked up.
    std::string today_;
    std::pair<int, std::string> firstOfYear_;  // a year and its 1 Farvardin
    std::map<int, std::int64_t> nextNumbers_;
    std::string lastGiven_, lastStored_;
    // The name the file holds for `lastStored_`, once `touchEmployee` has
    // set it: a decree without a name of its own takes it.
    std::optional<std::string> lastName_;
  };

 private:
  Records(const std::filesystem::path& path);
  friend class Writer;
  Decree readDecree(const sql::Statement& st, int firstColumn) const;
  template <typename F>
  auto guarded(F&& f) -> decltype(f());

  std::filesystem::path path_;
  std::unique_ptr<sql::Connection> db_;
  // Prepared once, used by every Writer.
  std::unique_ptr<sql::Statement> insertDecree_;
  std::unique_ptr<sql::Statement> findCurrent_;
  std::unique_ptr<sql::Statement> touchEmployee_;
  std::unique_ptr<sql::Statement> findEmployee_;
  std::unique_ptr<sql::Statement> nextNumber_;
  std::unique_ptr<sql::Statement> insertFacts_;
  std::string userName_;
};

}  // namespace vestara::store
