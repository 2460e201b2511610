#include "records_run.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "files/safe_file.h"
#include "outputs.h"

#include "roster/cells.h"
#include "roster/columns.h"
#include "roster/roster.h"
#include "roster/year_roster.h"
#include "store/jalali.h"
#include "store/records.h"
#include "store/year_book.h"

namespace vestara::batch {

using namespace vestara::roster;  // the roster layer, which this front end drives
namespace {

namespace fs = std::filesystem;
using store::Records;

calc::BaseDataLines orEmpty(const std::optional<calc::BaseDataLines>& base) {
  return base ? *base : calc::BaseDataLines{};
}

// What the summary adds after a run stored year `year`: the renames, and the
// decrees of the year after that now stand on corrected decrees.
void noteChanges(Records& records, const store::YearBook::Filling& filling, const RecordsOptions& ro) {
  if (ro.notes == nullptr) return;
  for (const auto& r : filling.renames()) ro.notes->push_back("renamed " + r.number + ": " + r.was + " -> " + r.now);
  std::size_t stale = 0;
  records.forEachSummary(filling.year() + 1, [&](store::YearSummary& s) { stale += s.stale ? 1 : 0; });
  if (stale > 0) {
    const std::string next = std::to_string(filling.year() + 1);
    ro.notes->push_back(std::to_string(stale) + " decree(s) of year " + next +
                        " stale: the year before was corrected (--carry-forward " + next + ")");
  }
}

// The decrees of `filling` stored between the outputs made whole and the
// outputs put in place: a failure before the commit changes nothing, and
// once the decrees are stored a failure says so.
int storeAndPublish(Records& records, store::YearBook::Filling& filling, const Options& options,
                    const RecordsOptions& ro, bool noteRenames, std::string& reason) {
  if (auto failure = options.staging->prepare()) {
    reason = *failure;
    return kCannotRun;
  }
  {
    // A records file this run made is listed for removal by a signal until
    // it holds decrees: the commit and taking it off the list are one step,
    // so a signal never removes stored decrees.
    const files::TemporaryPathsFrozen frozen;
    if (vestara::Status committed = filling.commit(); !committed) {
      reason = committed.reason();
      return kCannotRun;
    }
    files::releaseTemporaryPath(ro.db);
    files::releaseTemporaryPath(ro.db.string() + "-journal");
  }
  if (ro.stored) *ro.stored = true;
  if (noteRenames) noteChanges(records, filling, ro);
  if (auto failure = options.staging->publish(true)) {
    reason = *failure;
    return kCannotRun;
  }
  return kAllOk;
}

// Runs `roster` and stores every row that computes as a decree of `year`;
// the year's base data become `base`.
int computeAndStore(Records& records, const Options& options, const RecordsOptions& ro, std::FILE* roster,
                    const std::optional<calc::BaseDataLines>& base, int year, std::FILE* stdOut,
                    std::string& reason) {
  store::YearBook book(records);
  auto filling = book.fill(year, orEmpty(base), ro.rebase);
  if (!filling) {
    reason = filling.reason();
    return kCannotRun;
  }
  YearImport import(**filling);
  Options run = options;
  run.needPersonnelNo = true;
  run.onRow = [&](const RowOutcome& row) -> std::optional<std::string> {
    if (auto failure = import.onRow(row)) return failure;
    return options.onRow ? options.onRow(row) : std::nullopt;
  };
  const int status = runWithBase(run, roster, base, stdOut, reason);
  if (status == kCannotRun) return status;
  if (storeAndPublish(records, **filling, options, ro, true, reason) != kAllOk) return kCannotRun;
  return status;
}

int exportYear(Records& records, int year, const fs::path& out, std::string& reason) {
  const vestara::Status exported = roster::exportYear(records, year, out);
  if (!exported) {
    reason = exported.reason();
    return kCannotRun;
  }
  return kAllOk;
}

// The year book's computed decrees as a run's result rows, numbered as they
// come; `anyFailed` says whether one did not compute. `decreeName`: the row
// is named as the decree is (a carried decree keeps its own name), else as
// the employee is.
store::ComputedHook resultRows(const RowHook& onRow, bool decreeName, std::size_t& row, bool& anyFailed) {
  return [&onRow, decreeName, &row, &anyFailed](const store::Computed& c) -> vestara::Status {
    const std::string message = passMessage(c.outcome, c.controls);
    anyFailed = anyFailed || !c.outcome.ok();
    ++row;
    if (!onRow) return {};
    const std::string& name = decreeName ? c.decree.name : c.employee.name;
    if (auto stop = onRow({row, name, c.employee.number, c.outcome.ok(), c.state, c.controls, message, c.trace})) {
      return fail(*stop);
    }
    return {};
  };
}

// Year `to`'s decrees made from year `from`'s by the year book, their results
// written as a roster run's are.
int nextYear(Records& records, const Options& options, const RecordsOptions& ro, int from, int to, std::FILE* stdOut,
             std::string& reason) {
  // The target year's base data: --base, or the year's own when it has them.
  std::optional<calc::BaseDataLines> base = records.yearBase(to);
  if (options.base) {
    if (readBase(options, base, reason) != kAllOk) return kCannotRun;
  } else if (!base) {
    reason = "--next-year needs --base with year " + std::to_string(to) + "'s base data";
    return kCannotRun;
  }
  store::YearBook book(records);
  const auto any = book.hasComputed(from);
  if (!any || !*any) {
    reason = any ? "year " + std::to_string(from) + " has no decree that computed" : any.reason();
    return kCannotRun;
  }
  // A year that holds decrees changes only with --replace, and then keeps
  // its own base data unless --rebase says otherwise.
  if (!ro.replace && records.currentCount(to) > 0) {
    reason = "year " + std::to_string(to) + " already has decrees; nothing was changed (--replace makes them again)";
    return kCannotRun;
  }
  auto filling = book.fill(to, orEmpty(base), ro.rebase);
  if (!filling) {
    reason = filling.reason();
    return kCannotRun;
  }
  const RowSource source = [&](const HeaderHook& header, const RowHook& onRow, bool traced) -> Result<bool> {
    header(true);
    std::size_t row = 0;
    bool anyFailed = false;
    const vestara::Status made =
        book.nextYear(from, **filling, resultRows(onRow, false, row, anyFailed), traced, ro.replace);
    if (!made) return made.failure();
    return anyFailed;
  };
  const int status = runSource(options, source, base, stdOut, reason);
  if (status == kCannotRun) return status;
  if (storeAndPublish(records, **filling, options, ro, false, reason) != kAllOk) return kCannotRun;
  return status;
}

// Year `year`'s stale decrees carried from the corrected year before, on the
// year's stored base data; written as next year's are.
int carryForward(Records& records, const Options& options, const RecordsOptions& ro, int year, std::FILE* stdOut,
                 std::string& reason) {
  store::YearBook book(records);
  const auto base = book.base(year);
  if (!base) {
    reason = "the records file has no year " + std::to_string(year);
    return kCannotRun;
  }
  auto filling = book.fill(year, *base);
  if (!filling) {
    reason = filling.reason();
    return kCannotRun;
  }
  const RowSource source = [&](const HeaderHook& header, const RowHook& onRow, bool traced) -> Result<bool> {
    header(true);
    std::size_t row = 0;
    bool anyFailed = false;
    const vestara::Status made = book.carryForward(**filling, resultRows(onRow, true, row, anyFailed), traced);
    if (!made) return made.failure();
    return anyFailed;
  };
  const int status = runSource(options, source, *base, stdOut, reason);
  if (status == kCannotRun) return status;
  if (storeAndPublish(records, **filling, options, ro, true, reason) != kAllOk) return kCannotRun;
  return status;
}

int exportDecrees(Records& records, int year, const fs::path& out, std::string& reason) {
  const vestara::Status exported = roster::exportDecrees(records, year, out);
  if (!exported) {
    reason = exported.reason();
    return kCannotRun;
  }
  return kAllOk;
}

// The base data a roster's own base-data columns give, over `fallback`
// where a column is missing: every row must give the same seven texts.
// Nothing when the roster has no such column. The roster is read again from
// its start afterwards.
int rosterBase(std::FILE* roster, const Options& options, std::optional<calc::BaseDataLines>& found,
               const calc::BaseDataLines& fallback, std::string& reason) {
  // A mark no cell can hold tells a column that is there from one that is not.
  const std::string absent = "\x01";
  std::optional<RosterColumns> columns;
  std::optional<calc::BaseDataLines> first;
  std::size_t row = 0;
  const vestara::Status read = readCsv(roster, [&](std::vector<std::string>& cells,
                                                   const std::optional<std::string>& problem) -> vestara::Status {
    if (!columns) {
      if (problem) return fail("the header: " + *problem);
      auto header = RosterColumns::fromHeader(cells);
      if (!header) return header;
      columns = std::move(*header);
      return {};
    }
    ++row;  // numbered as the pass numbers rows
    if (problem) return {};  // the pass reports it
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return isBlankCell(c); })) return {};
    calc::PlainControls controls;
    for (calc::Control c : calc::kBaseDataControls) controls.setText(c, absent);
    (void)columns->apply(cells, controls);
    calc::BaseDataLines lines;
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lines[i] = controls.text(calc::kBaseDataControls[i]);
      if (lines[i] == absent) lines[i] = fallback[i];
      else any = true;
    }
    if (!any) return {};
    if (!first) first = lines;
    else if (!store::YearBook::sameBase(*first, lines)) {
      return fail("row " + std::to_string(row) + "'s base-data columns differ from the first row's");
    }
    return {};
  }, ReadOptions{options.encoding});
  if (!read) {
    reason = "roster: " + read.reason();
    return kCannotRun;
  }
  std::rewind(roster);
  found = first;
  return kAllOk;
}

}  // namespace

namespace {

// The run itself, once the file it may make is watched.
int runRecordsFile(const Options& options, const RecordsOptions& ro, std::FILE* stdOut, std::string& reason,
                   const std::function<void()>& made) {
  // What can be refused before the roster is read comes first, so a wrong
  // command never creates a records file.
  for (int y : {ro.year, ro.nextYear.value_or(ro.year)}) {
    if (!store::isAcceptedYear(y)) {
      reason = "year " + std::to_string(y) + " is outside " + std::to_string(store::kFirstYear) + "-" +
               std::to_string(store::kLastYear);
      return kCannotRun;
    }
  }
  if (ro.nextYear && *ro.nextYear != ro.year + 1) {
    reason = "--next-year " + std::to_string(ro.year) + " makes year " + std::to_string(ro.year + 1) +
             " only (a skipped year would skip a year of seniority), not " + std::to_string(*ro.nextYear);
    return kCannotRun;
  }
  const bool importing = !ro.nextYear && !ro.exportRoster && !ro.exportDecrees && !ro.carryForward;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(nullptr, &std::fclose);
  if (importing) {
    roster.reset(std::fopen(options.roster.c_str(), "rb"));
    if (!roster) {
      reason = "cannot open the roster " + quotedForMessage(options.roster.string());
      return kCannotRun;
    }
  }
  // A new file is made only by a run that stores.
  if (!importing && !fs::exists(ro.db)) {
    reason = "the records file " + quotedForMessage(ro.db.string()) + " does not exist";
    return kCannotRun;
  }
  std::optional<calc::BaseDataLines> base;
  std::optional<calc::BaseDataLines> stored;
  if (importing && !options.base && fs::exists(ro.db)) {
    // An existing year without --base: its own base data.
    const auto existing = Records::open(ro.db, reason);
    if (!existing) return kCannotRun;
    try {
      stored = existing->yearBase(ro.year);
    } catch (const store::StoreError& e) {
      reason = e.what();
      return kCannotRun;
    }
  }
  if (importing) {
    if (stored) base = stored;
    else if (readBase(options, base, reason) != kAllOk) return kCannotRun;
    std::optional<calc::BaseDataLines> fromRoster;
    if (rosterBase(roster.get(), options, fromRoster, orEmpty(base), reason) != kAllOk) return kCannotRun;
    if (fromRoster) {
      if (options.base && !store::YearBook::sameBase(*fromRoster, orEmpty(base))) {
        reason = "the roster's base-data columns differ from --base";
        return kCannotRun;
      }
      base = fromRoster;
    }
  }
  const auto records = Records::open(ro.db, reason);
  if (made) made();
  if (!records) return kCannotRun;
  try {
    if (ro.exportRoster) return exportYear(*records, ro.year, *ro.exportRoster, reason);
    if (ro.exportDecrees) return exportDecrees(*records, ro.year, *ro.exportDecrees, reason);
    if (ro.carryForward) return carryForward(*records, options, ro, ro.year, stdOut, reason);
    if (ro.nextYear) return nextYear(*records, options, ro, ro.year, *ro.nextYear, stdOut, reason);
    return computeAndStore(*records, options, ro, roster.get(), base, ro.year, stdOut, reason);
  } catch (const store::StoreError& e) {
    reason = e.what();
    return kCannotRun;
  }
}

}  // namespace

int runRecords(const Options& options, const RecordsOptions& ro, std::FILE* stdOut, std::string& reason) {
  {
    const RunFiles files = runFiles(options, ro.db, ro.exportRoster, ro.exportDecrees);
    if (auto clash = findClash(files.inputs, files.outputs)) {
      reason = *clash;
      return kCannotRun;
    }
  }
  Staging own(stdOut, true);
  Options staged = options;
  if (staged.staging == nullptr) staged.staging = &own;
  bool stored = false;
  RecordsOptions watched = ro;
  if (watched.stored == nullptr) watched.stored = &stored;

  // A records file this run makes goes again unless the run stores into it,
  // and a signal before then removes it too.
  struct stat before {};
  const bool existed = ::lstat(ro.db.c_str(), &before) == 0;
  std::optional<struct stat> made;
  const std::string journal = ro.db.string() + "-journal";
  const auto noteMade = [&] {
    struct stat now {};
    if (existed || ::lstat(ro.db.c_str(), &now) != 0) return;
    made = now;
    files::holdTemporaryPath(ro.db);
    files::holdTemporaryPath(journal);
  };
  const int status = runRecordsFile(staged, watched, stdOut, reason, noteMade);
  if (made) {
    files::releaseTemporaryPath(ro.db);
    files::releaseTemporaryPath(journal);
    struct stat now {};
    if (!*watched.stored && ::lstat(ro.db.c_str(), &now) == 0 && now.st_dev == made->st_dev &&
        now.st_ino == made->st_ino) {
      ::unlink(ro.db.c_str());
      ::unlink(journal.c_str());
    }
  }
  return status;
}

}  // namespace vestara::batch
