// Reading a roster: RFC 4180 CSV as spreadsheet programs export it (UTF-8,
// UTF-16 or Windows-1256; ",", ";", tab or "؛" between fields) with a header
// row naming the main window's controls. Rows stream through one at a time.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/controls.h"
#include "calc/pass.h"
#include "files/result.h"
#include "roster/columns.h"

namespace vestara::roster {

/// `text` in double quotes (or `quote`) for a one-line message: control
/// characters and bytes that are not UTF-8 are escaped, and a very long text
/// is cut short between characters.
std::string quotedForMessage(std::string_view text, char quote = '"');

/// `text` whole, with the characters a text cell may not hold (see
/// `files::isTextCharacter`) and bytes that are not UTF-8 escaped as
/// `quotedForMessage` escapes them: a refused name shown in the results.
std::string escapedText(std::string_view text);

/// A row's message about one cell: «ستون "<Persian header>": '<cell>' <complaint>».
std::string cellMessage(calc::Control c, std::string_view cell, std::string_view complaint);

/// The longest cell a roster may hold: a record with a longer one cannot be
/// used (its row is an error), and reading it never holds the whole cell.
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

/// Called with each record's cells. `problem`, when set, says why the record
/// cannot be used ("cell 3 is longer than 1 MiB"; that cell is then empty).
/// A returned failure ends the read.
using RecordHandler =
    std::function<Status(std::vector<std::string>& cells, const std::optional<std::string>& problem)>;

struct ReadOptions {
  /// The file's encoding (an iconv name); empty: from a byte-order mark, else
  /// UTF-8 when the bytes are valid UTF-8, else Windows-1256 (but UTF-8
  /// text with stray bytes is refused: see files/decode.h).
  std::string encoding;
  /// The refusal of UTF-8 text with stray bytes is said in Persian, for a
  /// window.
  bool persianReasons = false;
};

/// Streams CSV records from a file, decoded to UTF-8. The field separator is
/// judged from the header line: the most frequent of ",", ";", tab and "؛"
/// outside quotes ("," when none or on a tie). Cells keep every
/// character, spaces and control characters included. Calls `onRecord` for
/// each record. A failure is a problem with the file as a whole (or the one
/// `onRecord` returned): the run cannot go on.
Status readCsv(std::FILE* in, const RecordHandler& onRecord, const ReadOptions& options = {});

/// What each column of the roster sets.
class RosterColumns {
 public:
  /// Checks the header: every name a known control that a clerk can set or
  /// `PersonnelNo`, none twice.
  static Result<RosterColumns> fromHeader(const std::vector<std::string>& header);

  /// Puts one row's cells into `controls` (which starts as the window does
  /// when it has just opened, with the base data loaded). Fails with the
  /// row's message when a cell cannot stand for its control (a name or a
  /// personnel number with a control character or a noncharacter among
  /// them); the row is then an error. A cell that an export guarded against
  /// formulas ("'=x") counts without its apostrophe.
  Status apply(const std::vector<std::string>& cells, calc::PlainControls& controls) const;

  /// The row's message for a pass that stopped at a conversion: the column
  /// by its Persian header and the cell as the roster gave it.
  std::string conversionMessage(const calc::Outcome& outcome, const std::vector<std::string>& cells,
                                const calc::Controls& controls) const;
  /// The row's message for a record `readCsv` could not use.
  std::string problemMessage(const std::string& problem) const;

  std::size_t size() const { return columns_.size(); }

  bool hasPersonnelNo() const { return personnelNo_.has_value(); }
  /// The row's personnel number ("" when the roster has no such column or
  /// the row is short of it), without an export's guard against formulas.
  std::string personnelNo(const std::vector<std::string>& cells) const;

 private:
  std::vector<calc::Control> columns_;  // kPersonnelNoControl for the PersonnelNo column
  std::optional<std::size_t> personnelNo_;
};

}  // namespace vestara::roster
