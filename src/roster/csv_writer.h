// A minimal RFC 4180 writer: a field is quoted only when it must be (it holds
// a comma, a quote, CR or LF), so plain numbers stay plain. libcsv's writer
// quotes every field, which doubles the output of a large roster for nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vestara::roster {

class CsvWriter {
 public:
  /// `out` null: everything written is dropped.
  explicit CsvWriter(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }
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
  std::string buffer_;
  bool firstInRow_ = true;
  bool failed_ = false;
};

}  // namespace vestara::roster
