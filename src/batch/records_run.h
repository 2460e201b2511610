// The headless front end over the records file:
//   --db FILE --year Y ROSTER.csv       computes the roster and stores every
//                                       row that computes as year Y's decree
//   --db FILE --next-year Y Y2 --base   makes year Y2's decrees from Y's
//   --db FILE --year Y --export-roster  writes the year back as a roster
//   --db FILE --year Y --export-decrees writes the year's current decrees
//   --db FILE --carry-forward Y2        carries corrected Y2-1 decrees into Y2
// Each run stores all of its decrees in one transaction, after the results
// were written: a run that fails or is killed stores nothing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch.h"

namespace vestara::store {
class Records;
}

namespace vestara::batch {

struct RecordsOptions {
  std::filesystem::path db;
  int year = 0;
  std::optional<int> nextYear;                        // Y2 of --next-year (then `year` is Y)
  std::optional<std::filesystem::path> exportRoster;  // --export-roster
  std::optional<std::filesystem::path> exportDecrees;  // --export-decrees
  bool carryForward = false;                          // --carry-forward (then `year` is Y2)
  bool replace = false;                               // --replace: next year over a year's decrees
  bool rebase = false;                                // --rebase: other base data for a year's decrees
  /// Lines for the end of the run's summary: each employee the run renamed
  /// ("renamed 1001: old -> new"), and next year's decrees a run left stale.
  std::vector<std::string>* notes = nullptr;
  /// Set true once the run has stored its decrees (its outputs may still
  /// fail to reach their names afterwards).
  bool* stored = nullptr;
};

/// Runs one of them; statuses as `run`. A year outside 1300–1499 is refused
/// before any file is made, and a refused run leaves no records file it
/// made. The outputs are written whole under temporary names, the decrees
/// stored, and the outputs then put in place (see outputs.h): kCannotRun
/// before the decrees were stored means nothing changed, and its reason
/// says when they were. `options.roster` is unused by the next year and
/// the export.
int runRecords(const Options& options, const RecordsOptions& records, std::FILE* stdOut, std::string& reason);

}  // namespace vestara::batch
