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

/// Computes a roster and stores each row that computes as a decree of
/// `year` (whose base data become `base`), writing the usual results to
/// `out`; nothing is stored unless the whole run got through.
int storeRoster(store::Records& records, int year, const std::optional<calc::BaseDataLines>& base,
                std::FILE* roster, std::FILE* out, std::string& reason);

/// Writes the year's current decrees as a roster file.
int exportRoster(store::Records& records, int year, const std::filesystem::path& out, std::string& reason);

}  // namespace vestara::batch
