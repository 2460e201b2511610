// The headless front end: the decree pass for a whole roster.
//
// Output: one CSV row per roster row, `row,Edit1,status,message`, the
// decree components (calc/components.h) as the shortest text that reads
// back to the same double, then the total text `E16`; or an Excel workbook of the same. The run never
// writes info.ini.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/controls.h"
#include "calc/state.h"
#include "calc/trace.h"
#include "files/result.h"
#include "roster/roster_pass.h"
#include "roster/row_outcome.h"

namespace vestara::batch {

class Staging;

/// One roster row after its pass, for a caller that does more with it (the
/// report PDFs).
using roster::RowOutcome;
/// Called for every row in order; a returned reason ends the run (kCannotRun).
using roster::RowHook;
/// Where the rows come from: calls the header hook once, then the row hook
/// for each row, and returns whether any row failed (a failure ends the
/// run). `traced`: every pass records its steps for the row hook.
using RowSource = std::function<Result<bool>(const roster::HeaderHook&, const RowHook&, bool traced)>;

struct Options {
  /// Base-data file in the info.ini format; none: info.ini in the current
  /// directory, where a missing file means empty base data.
  std::optional<std::filesystem::path> base;
  /// Results file; none: `stdOut`. A name ending in ".xlsx" gets an Excel
  /// workbook, any other CSV.
  std::optional<std::filesystem::path> out;
  /// CSV for spreadsheet programs: a UTF-8 byte-order mark first, so that
  /// they read the Persian texts right.
  bool excel = false;
  std::filesystem::path roster;
  /// The roster's encoding (an iconv name); empty: judged from the file.
  std::string encoding;
  RowHook onRow;
  /// The roster must carry personnel numbers (runs that store decrees).
  bool needPersonnelNo = false;
  /// --explain: the worked lines of every row as JSON Lines (explain.h).
  std::optional<std::filesystem::path> explain;
  /// Trace every pass for `onRow` (the PDFs' second page), with or without
  /// `explain`.
  bool traced = false;
  /// Asked about every row that computed before its results are written: a
  /// returned reason makes the row an error with that message (the run goes
  /// on, and ends with kSomeRowsFailed).
  std::function<std::optional<std::string>(const RowOutcome&)> rowCheck;
  /// Where the outputs are held until the run has stored its decrees; none:
  /// the run puts them in place itself once its rows are done.
  Staging* staging = nullptr;
};

/// Exit statuses.
enum Status : int { kAllOk = 0, kSomeRowsFailed = 1, kCannotRun = 2 };

/// Runs the roster. The --out file is replaced only once the results are
/// complete (a device or FIFO named there is written as they come). On
/// kCannotRun, `reason` holds one line saying why, and no output is changed.
/// An output that is an input or another output is refused before anything
/// is written.
int run(const Options& options, std::FILE* stdOut, std::string& reason);

/// Reads the base data as `run` does: kAllOk with `base` set (nothing for
/// empty base data), or kCannotRun with `reason`.
int readBase(const Options& options, std::optional<calc::BaseDataLines>& base, std::string& reason);

/// `run` after the base data were read, over an open roster.
int runWithBase(const Options& options, std::FILE* roster, const std::optional<calc::BaseDataLines>& base,
                std::FILE* stdOut, std::string& reason);

/// `runWithBase` over rows from `source` rather than a roster file; `base`
/// heads the workbook. With `options.staging`, the outputs are left there
/// for the caller to put in place.
int runSource(const Options& options, const RowSource& source, const std::optional<calc::BaseDataLines>& base,
              std::FILE* stdOut, std::string& reason);

/// The core over open streams. `base` holds the base-data texts, or nothing
/// for empty base data; `out` null: the CSV goes nowhere (the rows still
/// reach `onRow`); `bom`: the CSV starts with a UTF-8 byte-order mark. When
/// the roster has a PersonnelNo column, the results have one right after
/// `row`; a number given twice makes the later row an error.
/// `needPersonnelNo`: the roster must have the column and a row without a
/// number is an error.
int runStreams(std::FILE* roster, std::FILE* out, const std::optional<calc::BaseDataLines>& base,
               std::string& reason, const RowHook& onRow = {}, const std::string& encoding = {},
               bool bom = false, bool needPersonnelNo = false, bool traced = false);

}  // namespace vestara::batch
