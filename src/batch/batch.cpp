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
#include "roster/roster.h"
#include "roster/workbook.h"

namespace vestara::batch {

using namespace vestara::roster;  // the roster layer, which this front end drives
using namespace vestara::files;
namespace {

using calc::Control;

void writeHeader(CsvWriter& w, bool personnelNo) {
  w.field("row");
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
    w.field(std::string_view(buf, static_cast<std::size_t>(calc::exactChars(buf, buf + sizeof buf, s.*c.field) - buf)));
  }
  w.field(calc::totalText(s.Koll));
  w.endRow();
}

std::string systemReason() { return std::strerror(errno); }

// The results of the rows `source` gives, as CSV on `out`. `bom`: CSV for
// spreadsheet programs, whose text cells are guarded against formulas.
int writeResults(const RowSource& source, std::FILE* out, std::string& reason, const RowHook& onRow, bool bom,
                 bool traced) {
  CsvWriter writer(out, bom);
  bool personnelNo = false;
  const auto header = [&](bool withNumbers) {
    personnelNo = withNumbers;
    if (bom) writer.raw("\xEF\xBB\xBF");
    writeHeader(writer, withNumbers);
  };
  const auto row = [&](const RowOutcome& r) -> std::optional<std::string> {
    const std::string number = std::to_string(r.row);
    if (r.ok) writeOk(writer, number, personnelNo ? &r.personnelNo : nullptr, r.name, r.state);
    else writeError(writer, number, personnelNo ? &r.personnelNo : nullptr, r.name, r.message);
    return onRow ? onRow(r) : std::nullopt;
  };
  const Result<bool> passed = source(header, row, traced);
  if (!passed) {
    reason = passed.reason();
    return kCannotRun;
  }
  if (!writer.flush()) {
    reason = "cannot write the results: " + systemReason();
    return kCannotRun;
  }
  return *passed ? kSomeRowsFailed : kAllOk;
}

RowSource rosterSource(std::FILE* roster, const std::optional<calc::BaseDataLines>& base, const std::string& encoding,
                       bool needPersonnelNo) {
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
  base.reset();
  const auto basePath = options.base.value_or(files::baseDataPath());
  const files::LoadResult loaded = files::loadBaseDataFile(basePath);
  switch (loaded.status) {
    case files::LoadResult::Status::Loaded:
      base.emplace();
      std::copy(loaded.file.lines.begin(), loaded.file.lines.end(), base->begin());
      break;
    case files::LoadResult::Status::Missing:
      if (options.base) {
        reason = "base data: no file " + quotedForMessage(basePath.string());
        return kCannotRun;
      }
      break;
    case files::LoadResult::Status::WrongLineCount:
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
  std::optional<calc::BaseDataLines> base;
  if (readBase(options, base, reason) != kAllOk) return kCannotRun;

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(std::fopen(options.roster.c_str(), "rb"), &std::fclose);
  if (!roster) {
    reason = "cannot open the roster " + quotedForMessage(options.roster.string()) + ": " + systemReason();
    return kCannotRun;
  }
  return runWithBase(options, roster.get(), base, stdOut, reason);
}

int runWithBase(const Options& options, std::FILE* roster, const std::optional<calc::BaseDataLines>& base,
                std::FILE* stdOut, std::string& reason) {
  return runSource(options, rosterSource(roster, base, options.encoding, options.needPersonnelNo), base, stdOut,
                   reason);
}

int runSource(const Options& options, const RowSource& source, const std::optional<calc::BaseDataLines>& base,
              std::FILE* stdOut, std::string& reason) {
  // --explain writes each row's worked lines as the row passes, and its file
  // is made whole only when the run completes.
  RowHook onRow = options.onRow;
  std::optional<ExplainFile> explain;
  if (options.explain) {
    if (const vestara::Status opened = explain.emplace().open(*options.explain); !opened) {
      reason = opened.reason();
      return kCannotRun;
    }
    onRow = [&explain, inner = options.onRow](const RowOutcome& row) -> std::optional<std::string> {
      if (const vestara::Status added = explain->add(row, row.message); !added) return added.reason();
      return inner ? inner(row) : std::nullopt;
    };
  }
  const bool traced = options.traced || options.explain.has_value();
  auto finishExplain = [&](int status) {
    if (status == kCannotRun || !explain) return status;
    if (const vestara::Status committed = explain->commit(); !committed) {
      reason = committed.reason();
      return int{kCannotRun};
    }
    return status;
  };

  if (!options.out) {
    return finishExplain(
        writeResults(source, stdOut, reason, onRow, options.excel, traced));
  }

  if (isWorkbookPath(*options.out)) {
    Result<std::unique_ptr<Workbook>> started = Workbook::start(*options.out, base);
    if (!started) {
      reason = "cannot create " + quotedForMessage(options.out->string()) + ": " + started.reason();
      return kCannotRun;
    }
    const std::unique_ptr<Workbook> book = std::move(*started);
    const RowHook toBook = [&](const RowOutcome& row) -> std::optional<std::string> {
      if (const vestara::Status added = book->add(row); !added) {
        return "cannot write " + quotedForMessage(options.out->string()) + ": " + added.reason();
      }
      return onRow ? onRow(row) : std::nullopt;
    };
    const int status =
        finishExplain(writeResults(source, nullptr, reason, toBook, false, traced));
    if (status == kCannotRun) return status;  // the workbook's folder goes with it
    if (const vestara::Status committed = book->commit(); !committed) {
      reason = "cannot write " + quotedForMessage(options.out->string()) + ": " + committed.reason();
      return kCannotRun;
    }
    return status;
  }

  // The results appear under their name only once they are complete; a
  // device or a FIFO named as the results file is written, never replaced.
  files::SafeFileWriter writer;
  if (const vestara::Status opened = writer.open(*options.out); !opened) {
    reason = "cannot create " + quotedForMessage(options.out->string()) + ": " + opened.reason();
    return kCannotRun;
  }
  const int fd = ::dup(writer.fd());
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (out == nullptr) {
    if (fd >= 0) ::close(fd);
    reason = "cannot create " + quotedForMessage(options.out->string()) + ": " + systemReason();
    return kCannotRun;
  }
  int status = writeResults(source, out, reason, onRow, options.excel, traced);
  if (std::fclose(out) != 0 && status != kCannotRun) {
    reason = "cannot write " + quotedForMessage(options.out->string()) + ": " + systemReason();
    status = kCannotRun;
  }
  status = finishExplain(status);
  if (status == kCannotRun) return status;  // the writers remove what they wrote
  if (const vestara::Status committed = writer.commit(); !committed) {
    reason = "cannot write " + quotedForMessage(options.out->string()) + ": " + committed.reason();
    return kCannotRun;
  }
  return status;
}

}  // namespace vestara::batch
