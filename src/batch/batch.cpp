/*
 * Runs a roster through the calculation and writes one result row for each roster row, as CSV or
 * as a workbook. runStreams and runWithBase wrap the roster in a RowSource that calls passRoster.
 * writeResults writes the header when the source asks for it and each row through writeOk or
 * writeError, then turns the source's result into an exit status. runSource adds the --explain and
 * workbook hooks around the row callback and writes through a Staging whose prepare and publish
 * run only after the rows. run and runSource each make their own Staging when the options carry
 * none. readBase and runFiles gather the base data and the paths a run touches.
 */
#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "files/base_data.h"
#include "calc/pass.h"
#include "files/safe_file.h"
#include "calc/components.h"
#include "calc/text_forms.h"
#include "roster/csv_writer.h"
#include "roster/cells.h"
#include "explain.h"
#include "outputs.h"
#include "roster/roster.h"
#include "roster/workbook.h"

namespace vestara::batch {

using namespace vestara::roster;  // the roster layer, which this front end drives
using namespace vestara::files;
namespace {

using calc::Control;

void writeHeader(CsvWriter& w, bool personnelNo) {
  w.field("row");
  // The personnel column is second only when the roster has numbers; writeOk and writeError add
  // that cell only when given a pointer, so rows match the header.
  if (personnelNo) w.field(kPersonnelNoColumn);
  w.field(calc::controlName(Control::Edit1));
  w.field("status");
  w.field("message");
  for (const auto& c : calc::kComponents) w.field(c.name);
  w.field(calc::controlName(Control::E16));
  w.endRow();
}

void writeError(CsvWriter& w, const std::string& row, const std::string* personnelNo, const std::string& name,
                const std::string& message) {
  w.field(row);
  if (personnelNo) w.text(*personnelNo);
  w.text(name);
  w.field("error");
  w.text(message);
  // The loop runs one past the component count: one empty cell per component plus one for the
  // total column, so an error row is as wide as an ok row.
  for (std::size_t i = 0; i <= calc::kComponents.size(); ++i) w.field("");
  w.endRow();
}

void writeOk(CsvWriter& w, const std::string& row, const std::string* personnelNo, const std::string& name,
             const calc::State& s) {
  w.field(row);
  if (personnelNo) w.text(*personnelNo);
  w.text(name);
  w.field("ok");
  w.field("");
  char buf[calc::kExactTextMax];
  for (const auto& c : calc::kComponents) {
    // exactChars writes into buf and returns the end of what it wrote; the difference is the
    // cell's length.
    w.field(std::string_view(buf, static_cast<std::size_t>(calc::exactChars(buf, buf + sizeof buf, s.*c.field) - buf)));
  }
  w.field(calc::totalText(s.Koll));
  w.endRow();
}

// Reads errno at the moment of the call, so it must come before any other call that could change
// errno.
std::string systemReason() { return std::strerror(errno); }

// The results of the rows `source` gives, as CSV on `out`. `bom`: CSV for
// spreadsheet programs, whose text cells are guarded against formulas;
// `check` may turn a row that computed into an error.
int writeResults(const RowSource& source, std::FILE* out, std::string& reason, const RowHook& onRow, bool bom,
                 bool traced, const std::function<std::optional<std::string>(const RowOutcome&)>& check = {}) {
  CsvWriter writer(out, bom);
  bool personnelNo = false;
  // Records the header's choice so that every row writes the personnel cell too; with bom set, the
  // UTF-8 byte-order mark goes first.
  const auto header = [&](bool withNumbers) {
    personnelNo = withNumbers;
    if (bom) writer.raw("\xEF\xBB\xBF");
    writeHeader(writer, withNumbers);
  };
  bool refused = false;
  const auto row = [&](const RowOutcome& computed) -> std::optional<std::string> {
    std::optional<std::string> problem;
    // check is consulted only for rows that computed; a message it returns turns the row into an
    // error row that still carries the computed state.
    if (computed.ok && check) problem = check(computed);
    // A refused row makes the status kSomeRowsFailed even when the source reports no failed rows.
    refused = refused || problem.has_value();
    const RowOutcome r = problem ? RowOutcome{computed.row, computed.name, computed.personnelNo, false,
                                              computed.state, computed.controls, *problem, computed.trace}
                                 : computed;
    const std::string number = std::to_string(r.row);
    if (r.ok) writeOk(writer, number, personnelNo ? &r.personnelNo : nullptr, r.name, r.state);
    else writeError(writer, number, personnelNo ? &r.personnelNo : nullptr, r.name, r.message);
    // onRow sees the row as written, after check; any message it returns is handed back to the
    // source.
    return onRow ? onRow(r) : std::nullopt;
  };
  // A failed Result means the run could not start or continue (kCannotRun); a true value means
  // some row failed.
  const Result<bool> passed = source(header, row, traced);
  if (!passed) {
    reason = passed.reason();
    return kCannotRun;
  }
  // A flush failure after all rows fails the whole run, even if every row computed.
  if (!writer.flush()) {
    reason = "cannot write the results: " + systemReason();
    return kCannotRun;
  }
  return *passed || refused ? kSomeRowsFailed : kAllOk;
}

RowSource rosterSource(std::FILE* roster, const std::optional<calc::BaseDataLines>& base, const std::string& encoding,
                       bool needPersonnelNo) {
  // base is captured by reference, so it must outlive the returned RowSource; encoding is copied.
  return [roster, &base, encoding, needPersonnelNo](const HeaderHook& header, const RowHook& row, bool traced) {
    return passRoster(roster, base, PassOptions{encoding, needPersonnelNo, traced}, header, row);
  };
}

}  // namespace

int runStreams(std::FILE* roster, std::FILE* out, const std::optional<calc::BaseDataLines>& base,
               std::string& reason, const RowHook& onRow, const std::string& encoding, bool bom,
               bool needPersonnelNo, bool traced) {
  return writeResults(rosterSource(roster, base, encoding, needPersonnelNo), out, reason, onRow, bom, traced);
}

int readBase(const Options& options, std::optional<calc::BaseDataLines>& base, std::string& reason) {
  // Reset first, so a failed read leaves no base data behind.
  base.reset();
  const auto basePath = options.base.value_or(files::baseDataPath());
  const files::LoadResult loaded = files::loadBaseDataFile(basePath);
  switch (loaded.status) {
    case files::LoadResult::Status::Loaded:
      base.emplace();
      std::copy(loaded.file.lines.begin(), loaded.file.lines.end(), base->begin());
      break;
    case files::LoadResult::Status::Missing:
      // A missing default file is no error and leaves base empty; only a file named with --base
      // must exist.
      if (options.base) {
        reason = "base data: no file " + quotedForMessage(basePath.string());
        return kCannotRun;
      }
      break;
    case files::LoadResult::Status::WrongLineCount:
      // For example, a five-line file gives "... has 5 lines, not 7".
      reason = "base data: " + quotedForMessage(basePath.string()) + " has " + std::to_string(loaded.file.lines.size()) +
               " lines, not 7";
      return kCannotRun;
    case files::LoadResult::Status::Failed:
      reason = "base data: " + loaded.error;
      return kCannotRun;
  }
  return kAllOk;
}

int run(const Options& options, std::FILE* stdOut, std::string& reason) {
  {
    // Input and output paths are compared for clashes before anything is read or written; this run
    // has no records or export files.
    const RunFiles files = runFiles(options, std::nullopt, std::nullopt, std::nullopt);
    if (auto clash = findClash(files.inputs, files.outputs)) {
      reason = *clash;
      return kCannotRun;
    }
  }
  std::optional<calc::BaseDataLines> base;
  if (readBase(options, base, reason) != kAllOk) return kCannotRun;

  // The roster is closed by fclose on every return.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(std::fopen(options.roster.c_str(), "rb"), &std::fclose);
  if (!roster) {
    reason = "cannot open the roster " + quotedForMessage(options.roster.string()) + ": " + systemReason();
    return kCannotRun;
  }
  // own is used only when the caller gave no Staging; it lives until prepare and publish below
  // have run.
  Staging own(stdOut, false);
  Options staged = options;
  if (staged.staging == nullptr) staged.staging = &own;
  const int status = runWithBase(staged, roster.get(), base, stdOut, reason);
  // When the run cannot finish, prepare and publish are skipped.
  if (status == kCannotRun) return status;
  if (auto failure = staged.staging->prepare()) {
    reason = *failure;
    return kCannotRun;
  }
  if (auto failure = staged.staging->publish(false)) {
    reason = *failure;
    return kCannotRun;
  }
  return status;
}

int runWithBase(const Options& options, std::FILE* roster, const std::optional<calc::BaseDataLines>& base,
                std::FILE* stdOut, std::string& reason) {
  return runSource(options, rosterSource(roster, base, options.encoding, options.needPersonnelNo), base, stdOut,
                   reason);
}

int runSource(const Options& options, const RowSource& source, const std::optional<calc::BaseDataLines>& base,
              std::FILE* stdOut, std::string& reason) {
  // Without a caller's staging, the outputs are put in place here once the
  // rows are done.
  if (options.staging == nullptr) {
    Staging own(stdOut, false);
    Options staged = options;
    staged.staging = &own;
    // This recursive call has a Staging, so it goes straight to the work below; the outputs are
    // prepared and published only if it did not fail outright.
    const int status = runSource(staged, source, base, stdOut, reason);
    if (status == kCannotRun) return status;
    std::optional<std::string> failure = own.prepare();
    if (!failure) failure = own.publish(false);
    if (failure) {
      reason = *failure;
      return kCannotRun;
    }
    return status;
  }
  Staging& staging = *options.staging;

  // --explain writes each row's worked lines as the row passes.
  RowHook onRow = options.onRow;
  std::optional<ExplainFile> explain;
  if (options.explain) {
    if (const vestara::Status opened = explain.emplace().open(staging, *options.explain); !opened) {
      reason = opened.reason();
      return kCannotRun;
    }
    // Each row goes to the explain file first; a write failure is returned as the row's message,
    // and only otherwise is the caller's hook called. explain is captured by reference and lives
    // in this frame until the rows are done.
    onRow = [&explain, inner = options.onRow](const RowOutcome& row) -> std::optional<std::string> {
      if (const vestara::Status added = explain->add(row, row.message); !added) return added.reason();
      return inner ? inner(row) : std::nullopt;
    };
  }
  // --explain needs each row's worked steps, so it forces tracing.
  const bool traced = options.traced || options.explain.has_value();

  if (options.out && isWorkbookPath(*options.out)) {
    Result<std::FILE*> file = staging.open(*options.out);
    if (!file) {
      reason = file.reason();
      return kCannotRun;
    }
    Result<std::unique_ptr<Workbook>> started = Workbook::start(*options.out, base);
    if (!started) {
      reason = "cannot create " + quotedForMessage(options.out->string()) + ": " + started.reason();
      return kCannotRun;
    }
    const std::unique_ptr<Workbook> book = std::move(*started);
    // The workbook receives each row before the --explain and caller hooks do.
    const RowHook toBook = [&](const RowOutcome& row) -> std::optional<std::string> {
      if (const vestara::Status added = book->add(row); !added) {
        return "cannot write " + quotedForMessage(options.out->string()) + ": " + added.reason();
      }
      return onRow ? onRow(row) : std::nullopt;
    };
    // The CSV writer gets no stream here; the rows reach the workbook only through toBook.
    const int status = writeResults(source, nullptr, reason, toBook, false, traced, options.rowCheck);
    if (status == kCannotRun) return status;  // the workbook's folder goes with it
    const vestara::Status finished = book->finishInto([&](std::string_view bytes) -> vestara::Status {
      // A short fwrite becomes a failure carrying errno's text.
      if (std::fwrite(bytes.data(), 1, bytes.size(), *file) != bytes.size()) return fail(systemReason());
      return {};
    });
    if (!finished) {
      reason = "cannot write " + quotedForMessage(options.out->string()) + ": " + finished.reason();
      return kCannotRun;
    }
    return status;
  }

  // The results appear under their name only once they are complete.
  Result<std::FILE*> out = staging.open(options.out);
  if (!out) {
    reason = out.reason();
    return kCannotRun;
  }
  const int status = writeResults(source, *out, reason, onRow, options.excel, traced, options.rowCheck);
  // The flush is checked only when rows were written; the message names the --out file, or "the
  // results" when there is none.
  if (status != kCannotRun && std::fflush(*out) != 0) {
    reason = "cannot write " + (options.out ? quotedForMessage(options.out->string()) : "the results") + ": " +
             systemReason();
    return kCannotRun;
  }
  return status;
}

// Lists labelled inputs and outputs for findClash. The base data is always listed, at its default
// path when --base is absent; the roster is listed only when one is named.
RunFiles runFiles(const Options& options, const std::optional<std::filesystem::path>& db,
                  const std::optional<std::filesystem::path>& exportRoster,
                  const std::optional<std::filesystem::path>& exportDecrees) {
  RunFiles files;
  if (db) addRecordsFile(files.inputs, *db);
  if (!options.roster.empty()) files.inputs.push_back({"the roster", options.roster});
  files.inputs.push_back({"the base data", options.base.value_or(files::baseDataPath())});
  if (options.out) files.outputs.push_back({"--out", *options.out});
  if (options.explain) files.outputs.push_back({"--explain", *options.explain});
  if (exportRoster) files.outputs.push_back({"--export-roster", *exportRoster});
  if (exportDecrees) files.outputs.push_back({"--export-decrees", *exportDecrees});
  return files;
}

}  // namespace vestara::batch
