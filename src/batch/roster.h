// Reading a roster: RFC 4180 CSV in UTF-8 with a header row naming the main
// window's controls. Rows stream through one at a time.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/controls.h"

namespace vestara::batch {

/// `text` in double quotes for a one-line message: control characters and
/// bytes that are not UTF-8 are escaped, and a very long text is cut short
/// between characters.
std::string quotedForMessage(std::string_view text);

/// A problem with the file as a whole: the run cannot go on.
struct RosterError {
  std::string reason;
};

/// The longest cell a roster may hold: a record with a longer one cannot be
/// used (its row is an error), and reading it never holds the whole cell.
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

/// Called with each record's cells. `problem`, when set, says why the record
/// cannot be used ("cell 3 is longer than 1 MiB"; that cell is then empty).
/// A returned error ends the read.
using RecordHandler =
    std::function<std::optional<RosterError>(std::vector<std::string>& cells, const std::optional<std::string>& problem)>;

/// Streams CSV records from a file. Cells keep every character, spaces and
/// control characters included. Calls `onRecord` for each record; returns the
/// error that ended the read, if any.
std::optional<RosterError> readCsv(std::FILE* in, const RecordHandler& onRecord);

/// What each column of the roster sets.
class RosterColumns {
 public:
  /// Checks the header: every name a known control that a clerk can set,
  /// none twice.
  static std::optional<RosterColumns> fromHeader(const std::vector<std::string>& header,
                                                 RosterError& error);

  /// Puts one row's cells into `controls` (which starts as the window does
  /// when it has just opened, with the base data loaded). Returns a message
  /// when a cell cannot stand for its control; the row is then an error.
  std::optional<std::string> apply(const std::vector<std::string>& cells,
                                   calc::PlainControls& controls) const;

  std::size_t size() const { return columns_.size(); }

 private:
  std::vector<calc::Control> columns_;
};

}  // namespace vestara::batch
