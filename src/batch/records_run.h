// The headless front end over the records file:
//   --db FILE --year Y ROSTER.csv       computes the roster and stores every
//                                       row that computes as year Y's decree
//   --db FILE --next-year Y Y2 --base   makes year Y2's decrees from Y's
//   --db FILE --year Y --export-roster  writes the year back as a roster
// Each run stores all of its decrees in one transaction, after the results
// were written: a run that fails or is killed stores nothing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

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
};

/// Runs one of the three; statuses as `run`. `options.roster` is unused by
/// the next year and the export.
int runRecords(const Options& options, const RecordsOptions& records, std::FILE* stdOut, std::string& reason);

}  // namespace vestara::batch
