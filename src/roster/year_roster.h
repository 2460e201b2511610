// A year of the records file as a roster, both ways: a roster's rows stored
// as the year's decrees, and the year's decrees written back as a roster.
// The staff window and the headless front end share these.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "calc/controls.h"
#include "files/result.h"
#include "roster/roster_pass.h"
#include "store/year_book.h"

namespace vestara::roster {

/// Stores each row that computes as a decree of the filling's year. Nothing
/// is stored until the filling is committed.
class YearImport {
 public:
  explicit YearImport(store::YearBook::Filling& filling) : filling_(filling) {}
  /// The hook for a roster's pass: a failure to store ends the run.
  std::optional<std::string> onRow(const RowOutcome& row);

 private:
  store::YearBook::Filling& filling_;
};

/// Computes `roster` (which must carry personnel numbers) with `base` and
/// stores every row that computes as a decree of `year`, whose base data
/// become `base`; all or nothing. Returns whether any row failed (such rows
/// are not stored). `onEachRow`, when given, is told each row after its
/// pass: a row that is not `ok` is not stored, for the row's `message`.
Result<bool> storeRoster(store::YearBook& book, int year, const calc::BaseDataLines& base, std::FILE* roster,
                         const std::function<void(const RowOutcome&)>& onEachRow = {});

/// Writes the year's current decrees as a roster file: PersonnelNo, Edit1,
/// every input column, then the seven base-data columns each decree was
/// computed with, so that the roster computes to the stored totals anywhere.
/// Refused for a year the file does not have.
Status exportYear(store::Records& records, int year, const std::filesystem::path& out);

/// A decree's status in an export: "error" (it did not compute) before
/// "stale" (the previous year's decree it came from was corrected) before
/// "review" (a doubled seniority carried), else "ok"; and its message.
std::pair<std::string_view, std::string> decreeStatus(const store::YearEntry& entry);

/// Writes the year's current decrees, CSV or, for a name ending ".xlsx", a
/// workbook: PersonnelNo, Edit1, Year, DecreeNo, Type, IssueDate,
/// EffectiveDate, Status, Message, every input column, the components and
/// E16; then a totals row whose Edit1 is «جمع» and Koll the year's total.
/// The workbook's sheet and a title row name the year.
Status exportDecrees(store::Records& records, int year, const std::filesystem::path& out);

}  // namespace vestara::roster
