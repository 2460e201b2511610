// The results as an Excel workbook (libxlsxwriter): a right-to-left sheet
// «احکام» with a frozen header row of Persian captions, one row per roster
// row (its number, the personnel number as text, the name, status and
// message) with the components and the total as numbers shown "#,##0", error rows
// shaded with their message; a second sheet «اطلاعات پایه» with the base
// data the run used.
//
// The workbook is built in a private temporary folder and reaches its name
// only through `writeFileSafely`'s streamed writer, once it is complete.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "roster/row_outcome.h"
#include "calc/controls.h"
#include "files/result.h"

namespace vestara::roster {

class Workbook {
 public:
  /// Starts a workbook for `target` with the base data `base` (none: empty).
  static Result<std::unique_ptr<Workbook>> start(const std::filesystem::path& target,
                                                 const std::optional<calc::BaseDataLines>& base);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  /// Adds a roster row; a failure ends the run.
  Status add(const RowOutcome& row);
  /// Finishes the workbook and writes it to the target.
  Status commit();
  /// Finishes the workbook and hands its bytes, in pieces, to `sink` rather
  /// than to the target (a run that writes its outputs when it chooses).
  Status finishInto(const std::function<Status(std::string_view)>& sink);

 private:
  struct Impl;
  explicit Workbook(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Writes `rows` (the first one the header) as a right-to-left workbook whose
/// one sheet is named `sheet`, under a title row `title`; the `numeric`
/// columns' cells that read as numbers are shown "#,##0".
Status writeTableWorkbook(const std::filesystem::path& target, const std::string& sheet, const std::string& title,
                          const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numeric);

/// Whether `path` names a workbook (ends in ".xlsx", any case).
bool isWorkbookPath(const std::filesystem::path& path);

}  // namespace vestara::roster
