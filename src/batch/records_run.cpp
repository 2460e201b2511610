#include "records_run.h"

#include <memory>

#include "roster/roster.h"
#include "roster/year_roster.h"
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

// Runs `roster` and stores every row that computes as a decree of `year`;
// the year's base data become `base`.
int computeAndStore(Records& records, const Options& options, std::FILE* roster,
                    const std::optional<calc::BaseDataLines>& base, int year, std::FILE* stdOut,
                    std::string& reason) {
  store::YearBook book(records);
  auto filling = book.fill(year, orEmpty(base));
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
  if (status != kCannotRun) {
    if (vestara::Status committed = (*filling)->commit(); !committed) {
      reason = committed.reason();
      return kCannotRun;
    }
  }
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

// Year `to`'s decrees made from year `from`'s by the year book, their results
// written as a roster run's are.
int nextYear(Records& records, const Options& options, int from, int to, std::FILE* stdOut, std::string& reason) {
  if (!options.base) {
    reason = "--next-year needs --base with year " + std::to_string(to) + "'s base data";
    return kCannotRun;
  }
  std::optional<calc::BaseDataLines> base;
  if (readBase(options, base, reason) != kAllOk) return kCannotRun;
  store::YearBook book(records);
  const auto any = book.hasComputed(from);
  if (!any || !*any) {
    reason = any ? "year " + std::to_string(from) + " has no decree that computed" : any.reason();
    return kCannotRun;
  }
  auto filling = book.fill(to, orEmpty(base));
  if (!filling) {
    reason = filling.reason();
    return kCannotRun;
  }
  const RowSource source = [&](const HeaderHook& header, const RowHook& onRow, bool traced) -> Result<bool> {
    header(true);
    std::size_t row = 0;
    bool anyFailed = false;
    const vestara::Status made = book.nextYear(from, **filling, [&](const store::Computed& c) -> vestara::Status {
      const std::string message = passMessage(c.outcome, c.controls);
      anyFailed = anyFailed || !c.outcome.ok();
      ++row;
      if (!onRow) return {};
      if (auto stop = onRow({row, c.employee.name, c.employee.number, c.outcome.ok(), c.state, c.controls, message,
                             c.trace})) {
        return fail(*stop);
      }
      return {};
    }, traced);
    if (!made) return made.failure();
    return anyFailed;
  };
  const int status = runSource(options, source, base, stdOut, reason);
  if (status != kCannotRun) {
    if (vestara::Status committed = (*filling)->commit(); !committed) {
      reason = committed.reason();
      return kCannotRun;
    }
  }
  return status;
}

}  // namespace

int runRecords(const Options& options, const RecordsOptions& ro, std::FILE* stdOut, std::string& reason) {
  // What can be refused before the roster is read comes first, so a wrong
  // command never creates a records file.
  std::optional<calc::BaseDataLines> base;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(nullptr, &std::fclose);
  if (!ro.nextYear && !ro.exportRoster) {
    if (readBase(options, base, reason) != kAllOk) return kCannotRun;
    roster.reset(std::fopen(options.roster.c_str(), "rb"));
    if (!roster) {
      reason = "cannot open the roster " + quotedForMessage(options.roster.string());
      return kCannotRun;
    }
  }
  const auto records = Records::open(ro.db, reason);
  if (!records) return kCannotRun;
  try {
    if (ro.exportRoster) return exportYear(*records, ro.year, *ro.exportRoster, reason);
    if (ro.nextYear) return nextYear(*records, options, ro.year, *ro.nextYear, stdOut, reason);
    return computeAndStore(*records, options, roster.get(), base, ro.year, stdOut, reason);
  } catch (const store::StoreError& e) {
    reason = e.what();
    return kCannotRun;
  }
}

}  // namespace vestara::batch
