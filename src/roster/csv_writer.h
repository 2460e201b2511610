// A minimal RFC 4180 writer: a field is quoted only when it must be (it holds
// a comma, a quote, CR or LF), so plain numbers stay plain. libcsv's writer
// quotes every field, which doubles the output of a large roster for nothing.
//
// A file meant for spreadsheet programs guards its text cells: one that
// starts like a formula ("=", "+", "-", "@", tab, CR), perhaps after
// apostrophes of its own, gets an apostrophe first, so a name such as "=HYPERLINK(...)" stays a name there. The roster
// reader takes exactly that apostrophe off again (`withoutFormulaGuard`).
// Number cells are not guarded: "-5" stays a number.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "roster/cells.h"

namespace vestara::roster {

class CsvWriter {
 public:
  /// `out` null: everything written is dropped. `forSpreadsheets`: text
  /// cells are guarded against being read as formulas.
  explicit CsvWriter(std::FILE* out, bool forSpreadsheets = false) : out_(out), forSpreadsheets_(forSpreadsheets) {
    buffer_.reserve(kFlushAt + 4096);
  }
  ~CsvWriter() { flush(); }
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  void field(std::string_view text) {
    if (!firstInRow_) buffer_.push_back(',');
    firstInRow_ = false;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      buffer_.append(text);
    } else {
      buffer_.push_back('"');
      for (char c : text) {
        if (c == '"') buffer_.push_back('"');
        buffer_.push_back(c);
      }
      buffer_.push_back('"');
    }
  }

  /// A text cell (a name, a personnel number, a status, a message).
  void text(std::string_view text) {
    if (forSpreadsheets_ && needsFormulaGuard(text)) {
      std::string guarded = "'";
      guarded += text;
      field(guarded);
      return;
    }
    field(text);
  }

  /// A cell that holds a number as a clerk typed it: guarded only when it
  /// starts like a formula and is no plain number.
  void number(std::string_view text) {
    if (isPlainNumber(text)) field(text);
    else this->text(text);
  }

  /// Bytes written as they are, outside any field.
  void raw(std::string_view bytes) { buffer_.append(bytes); }

  void endRow() {
    buffer_.append("\r\n");
    firstInRow_ = true;
    if (buffer_.size() >= kFlushAt) flush();
  }

  /// Writes out what is buffered; false when the stream reported an error.
  bool flush() {
    if (out_ == nullptr) {
      buffer_.clear();
      return true;
    }
    if (!buffer_.empty()) {
      if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) failed_ = true;
      buffer_.clear();
    }
    if (std::fflush(out_) != 0) failed_ = true;
    return !failed_;
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::FILE* out_;
  bool forSpreadsheets_;
  std::string buffer_;
  bool firstInRow_ = true;
  bool failed_ = false;
};

}  // namespace vestara::roster
