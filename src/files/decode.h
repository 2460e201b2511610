// A roster's bytes as UTF-8 text, whatever the spreadsheet program wrote.
//
// The encoding is named by the caller or read from the file: a byte-order
// mark says UTF-8, UTF-16 LE or UTF-16 BE; without one, text that is valid
// UTF-8 throughout is UTF-8. Text that is not is judged by its bytes above
// 127: when nine in ten of them or more make UTF-8 letters of the Arabic
// script, it is UTF-8 text with stray bytes (a name pasted from elsewhere)
// and is refused, where the first stray byte is, rather than read wrong as a
// whole; anything else is Windows-1256, the Persian Windows code page
// spreadsheet programs export in. Windows-1256 text makes a valid UTF-8 pair
// now and then by chance («سپ» is D3 81), but seldom an Arabic letter, so
// such files are still read. The whole stream is judged: a regular file is
// read once to its end first, and a pipe is held in an unnamed temporary
// file while it is judged, so a file and a pipe of the same bytes read
// alike. iconv does the decoding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vestara::files {

/// Where a file that is UTF-8 elsewhere holds its first byte that is not.
struct StrayByte {
  std::uint64_t line;    // 1-based, counted by line feeds
  std::uint64_t offset;  // 1-based, from the start of the file
  unsigned char byte;
};

/// Why such a file is refused, in one line: in English for the headless
/// front end, or in Persian for a window.
std::string strayByteReason(const StrayByte& stray, bool persian);

class TextDecoder {
 public:
  /// `encoding`: an iconv name; empty: read from the file.
  TextDecoder(std::FILE* in, std::string encoding);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  /// Appends the next piece of text to `out`. False at the end of the file
  /// and on a failure (then `error()` says why).
  bool next(std::string& out);
  /// Why the text could not be read; empty while all is well.
  const std::string& error() const { return error_; }
  /// The encoding being read ("UTF-8", "UTF-16LE", "WINDOWS-1256" or the
  /// name given); known after the first `next`.
  const std::string& encoding() const { return encoding_; }
  /// Set when the file was refused as UTF-8 with stray bytes (`error()` then
  /// says so in English).
  const std::optional<StrayByte>& strayByte() const { return stray_; }

 private:
  struct Census;
  bool start();
  bool readRaw();
  bool censusOfWholeFile(Census& census);
  bool spoolPipe(Census& census);

  std::FILE* in_;
  std::FILE* spool_ = nullptr;  // a pipe's bytes while they are read
  std::string encoding_;
  void* iconv_ = nullptr;   // iconv_t; null: the bytes are UTF-8 already
  std::string raw_;         // bytes read and not yet decoded
  std::uint64_t consumed_ = 0;  // bytes of the file decoded so far
  bool started_ = false;
  bool eof_ = false;
  std::string error_;
  std::optional<StrayByte> stray_;
};

}  // namespace vestara::files
