#include "records_run.h"

#include <memory>
#include <unistd.h>

#include "files/safe_file.h"
#include "roster/csv_writer.h"
#include "roster/roster.h"
#include "store/records.h"

namespace vestara::batch {

using namespace vestara::roster;  // the roster layer, which this front end drives
using namespace vestara::files;
namespace {

namespace fs = std::filesystem;
using store::Records;

// A roster of the decrees: PersonnelNo, Edit1, then every input column.
void writeRoster(CsvWriter& w, const std::vector<store::YearEntry>& entries, bool nextYear) {
  w.field(kPersonnelNoColumn);
  w.field(calc::controlName(calc::Control::Edit1));
  for (calc::Control c : store::inputControls()) w.field(calc::controlName(c));
  w.endRow();
  for (const auto& e : entries) {
    const store::InputTexts inputs = nextYear ? store::nextYearInputs(e.decree) : e.decree.inputs;
    w.field(e.employee.number);
    w.field(e.employee.name);
    const auto controls = store::inputControls();
    for (std::size_t i = 0; i < controls.size(); ++i) w.field(store::rosterCell(controls[i], inputs[i]));
    w.endRow();
  }
}

calc::BaseDataLines orEmpty(const std::optional<calc::BaseDataLines>& base) {
  return base ? *base : calc::BaseDataLines{};
}

// Runs `roster` and stores every row that computes as a decree of `year`;
// the year's base data become `base`.
int computeAndStore(Records& records, const Options& options, std::FILE* roster,
                    const std::optional<calc::BaseDataLines>& base, int year, std::FILE* stdOut,
                    std::string& reason) {
  Records::Writer writer(records);
  writer.putYear(year, orEmpty(base));
  Options run = options;
  run.needPersonnelNo = true;
  run.onRow = [&](const RowOutcome& row) -> std::optional<std::string> {
    if (row.ok) {
      try {
        writer.touchEmployee(row.personnelNo, row.name);
        store::Decree d = store::decreeFromPass(row.personnelNo, year, row.controls, row.state, calc::Outcome{});
        writer.saveDecree(d);
      } catch (const store::StoreError& e) {
        return std::string(e.what());
      }
    }
    return options.onRow ? options.onRow(row) : std::nullopt;
  };
  const int status = runWithBase(run, roster, base, stdOut, reason);
  if (status != kCannotRun) writer.commit();
  return status;
}

// The roster text of `entries` (as next year's inputs when `nextYear`).
std::optional<std::string> rosterText(const std::vector<store::YearEntry>& entries, bool nextYear) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* mem = ::open_memstream(&text, &size);
  if (mem == nullptr) return std::nullopt;
  bool ok;
  {
    CsvWriter w(mem);
    writeRoster(w, entries, nextYear);
    ok = w.flush();
  }
  ok = std::fclose(mem) == 0 && ok;
  std::optional<std::string> out;
  if (ok) out.emplace(text, size);
  std::free(text);
  return out;
}

int exportYear(Records& records, int year, const fs::path& out, std::string& reason) {
  if (!records.yearBase(year)) {
    reason = "the records file has no year " + std::to_string(year);
    return kCannotRun;
  }
  const auto text = rosterText(records.currentDecrees(year), false);
  if (!text) {
    reason = "out of memory";
    return kCannotRun;
  }
  if (const vestara::Status written = files::writeFileSafely(out, *text); !written) {
    reason = "cannot write " + quotedForMessage(out.string()) + ": " + written.reason();
    return kCannotRun;
  }
  return kAllOk;
}

int nextYear(Records& records, const Options& options, int from, int to, std::FILE* stdOut, std::string& reason) {
  if (!options.base) {
    reason = "--next-year needs --base with year " + std::to_string(to) + "'s base data";
    return kCannotRun;
  }
  std::optional<calc::BaseDataLines> base;
  if (readBase(options, base, reason) != kAllOk) return kCannotRun;
  std::vector<store::YearEntry> entries;
  records.forEachCurrent(from, [&](store::YearEntry& e) {
    if (e.decree.ok()) entries.push_back(std::move(e));
  });
  if (entries.empty()) {
    reason = "year " + std::to_string(from) + " has no decree that computed";
    return kCannotRun;
  }
  // Next year's inputs go through the batch as a roster, so they are read,
  // computed and written exactly as any roster is.
  const auto text = rosterText(entries, true);
  if (!text) {
    reason = "out of memory";
    return kCannotRun;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(
      ::fmemopen(const_cast<char*>(text->data()), text->size(), "rb"), &std::fclose);
  if (!roster) {
    reason = "out of memory";
    return kCannotRun;
  }
  Options run = options;
  run.encoding.clear();  // the roster made here is UTF-8, whatever --encoding said
  return computeAndStore(records, run, roster.get(), base, to, stdOut, reason);
}

}  // namespace

int storeRoster(Records& records, int year, const std::optional<calc::BaseDataLines>& base, std::FILE* roster,
                std::FILE* out, std::string& reason) {
  try {
    return computeAndStore(records, Options{}, roster, base, year, out, reason);
  } catch (const store::StoreError& e) {
    reason = e.what();
    return kCannotRun;
  }
}

int exportRoster(Records& records, int year, const fs::path& out, std::string& reason) {
  try {
    return exportYear(records, year, out, reason);
  } catch (const store::StoreError& e) {
    reason = e.what();
    return kCannotRun;
  }
}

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
