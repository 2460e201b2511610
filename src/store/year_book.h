// The year book: what a clerk does with the records file's years, in one
// place for the staff window and the headless front end alike. Every decree
// is made and superseded here: a year filled from computed decrees, next
// year made from this year's, a correction, the year's base data changed.
//
// Each change runs in one transaction; a failure is a `Status` whose reason
// is one Persian line (a failure to read or write the file included).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/controls.h"
#include "calc/pass.h"
#include "calc/state.h"
#include "calc/trace.h"
#include "files/result.h"
#include "store/decree.h"
#include "store/records.h"

namespace vestara::store {

/// A decree as a pass has just made it, with what the pass left behind.
struct Computed {
  const Employee& employee;
  const Decree& decree;            // `failure` set when the pass stopped
  const calc::State& state;
  const calc::Controls& controls;  // as the pass left them
  const calc::Outcome& outcome;
  const calc::Trace* trace;        // the pass's steps when traced and it computed
};
/// Sees each computed decree in turn; a failure stops the change, which then
/// stores nothing.
using ComputedHook = std::function<Status(const Computed&)>;

/// An employee whose name a change stored differs from the one the file held.
struct Rename {
  std::string number;
  std::string was;
  std::string now;
};

/// What the clerk says of a correction: why, and from when it holds (Jalali;
/// empty: 1 Farvardin of its year).
struct CorrectionNote {
  std::string reason;
  std::string effectiveDate;
};

/// One decree of a year computed again with other base data, storing nothing.
struct Recomputed {
  bool ok = false;
  double total = 0;       // Koll
  std::string totalText;  // E16
  std::string failure;    // the pass's message when it did not compute
};

class YearBook {
 public:
  explicit YearBook(Records& records) : records_(records) {}
  Records& records() { return records_; }

  /// Makes `year` with `base` unless it is there already; true when made.
  /// A year outside 1300–1499 is refused.
  Result<bool> createYear(int year, const calc::BaseDataLines& base);
  /// The year's base data; a failure when there is no such year.
  Result<calc::BaseDataLines> base(int year);
  /// Whether any current decree of `year` computed.
  Result<bool> hasComputed(int year);
  /// Whether two sets of base data are the same, each text trimmed.
  static bool sameBase(const calc::BaseDataLines& a, const calc::BaseDataLines& b);

  /// Decrees of one year stored in one transaction; nothing is stored unless
  /// `commit()` is called.
  class Filling {
   public:
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

    int year() const { return year_; }
    const calc::BaseDataLines& base() const { return base_; }
    /// Stores `decree` (made for this year) as its employee's current one,
    /// superseding the one that was; the employee is added, or renamed when
    /// `name` is not empty. A decree with no type gets the filling's.
    Status add(std::string_view name, Decree decree);
    Status commit();
    /// The type given to decrees added with none ("import" unless set).
    void setType(std::string type) { type_ = std::move(type); }
    /// The employees the filling renamed, in order.
    const std::vector<Rename>& renames() const { return renames_; }
    /// How many current decrees the base-data change recomputed.
    int rebased() const { return rebased_; }

   private:
    friend class YearBook;
    Filling(Records& records, int year, const calc::BaseDataLines& base);
    [[maybe_unused]] Records& records_;  // what `writer_` writes to
    Records::Writer writer_;
    int year_;
    calc::BaseDataLines base_;
    std::string type_ = "import";
    std::vector<Rename> renames_;
    int rebased_ = 0;
  };
  /// A filling of `year` with `base`. A new year is made with `base`; a year
  /// with no decree takes `base`; a year with decrees whose base data differ
  /// is refused unless `rebase`, and then its base data become `base` and
  /// every current decree is recomputed with them (type "rebase") in the
  /// filling's transaction.
  Result<std::unique_ptr<Filling>> fill(int year, const calc::BaseDataLines& base, bool rebase = false);

  /// Next year: from each current decree of `from` that computed, of an
  /// employee still in service, in personnel-number order, the decree of
  /// `into`'s year computed from its next-year inputs (`nextYearInputs`)
  /// with `into`'s base data, linked to the decree it came from. Each one is
  /// shown to `onDecree`; those that compute are added to `into`. `traced`:
  /// each pass records its steps for `onDecree`. The caller commits `into`.
  /// Refused unless `into` is the year after `from`, and for a year that
  /// holds decrees unless `replace` (then type "next-year-again").
  Status nextYear(int from, Filling& into, const ComputedHook& onDecree = {}, bool traced = false,
                  bool replace = false);
  /// The same in one go: year `to` is made with `base` and committed. Refused
  /// when `from` has no decree that computed. Returns how many were stored.
  Result<int> nextYear(int from, int to, const calc::BaseDataLines& base, bool replace = false);

  /// Year `into`'s stale decrees (made from a previous-year decree that was
  /// superseded since) computed again from the current decrees of the year
  /// before: `EHGabl` and `EAGabl` from their printed `Mabna` and `San`,
  /// every other input the stale decree's own, with `into`'s base data; type
  /// "carried". Shown to `onDecree` and added as `nextYear` does.
  Status carryForward(Filling& into, const ComputedHook& onDecree = {}, bool traced = false);
  /// The same in one go on the year's stored base data; how many were stored.
  Result<int> carryForward(int year);

  /// Adds a new employee with the year's first decree. Refused when an
  /// employee holds the number, or one that folds alike, naming the holder.
  Result<bool> addEmployee(int year, const Employee& employee, const InputTexts& inputs);
  /// A correction: the employee's decree of `year` computed from `inputs`
  /// with the year's base data supersedes the current one; the employee's
  /// name and national code are stored with it. The same decree again (the
  /// same fingerprint) saves no decree: returns false.
  Result<bool> correct(int year, const Employee& employee, const InputTexts& inputs, const CorrectionNote& note = {});
  /// Stores a decree computed elsewhere (the calculator's, on the year's base
  /// data) as its employee's current one.
  Status keep(Decree decree);
  /// A superseded decree made current again as a new decree (type
  /// "restored") with its figures as they were stored.
  Result<std::int64_t> restore(std::int64_t decreeId, const std::string& reason = {});

  /// The year's base data become `base`; every current decree is computed
  /// again and each that comes out different (another fingerprint or program
  /// version) is stored as a "rebase" decree. Returns how many were.
  Result<int> changeBase(int year, const calc::BaseDataLines& base);
  /// The inputs of the year's current decrees, in personnel-number order.
  Result<std::vector<InputTexts>> currentInputs(int year);
  /// What each of `inputs` comes to with `base`; nothing is stored.
  static std::vector<Recomputed> recompute(const calc::BaseDataLines& base, const std::vector<InputTexts>& inputs);

  /// The clerk confirms the employee's current decree of `year` that carried
  /// a doubled seniority: it keeps its amounts and no longer asks for
  /// review. Refused, saying why, when there is no such decree to confirm.
  Status confirmReview(std::string_view number, int year);

  /// Every decree of the employee, oldest year first, in saving order.
  Result<std::vector<Decree>> history(std::string_view number);

  /// The employee leaves service in `year` on the Jalali `date`: off the
  /// year's active list and skipped by next year; every decree stays.
  Status leaveService(std::string_view number, int year, std::string_view date);
  /// Back in service in `year`.
  Status returnToService(std::string_view number, int year);
  /// Removes an employee outright; refused for one who has any decree
  /// (decrees are never deleted: leaving service is the way out).
  Status removeFromYear(std::string_view number, int year);

 private:
  Records& records_;
};

}  // namespace vestara::store
