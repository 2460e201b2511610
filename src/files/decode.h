// A roster's bytes as UTF-8 text, whatever the spreadsheet program wrote.
//
// The encoding is named by the caller or read from the file: a byte-order
// mark says UTF-8, UTF-16 LE or UTF-16 BE; without one, text that is valid
// UTF-8 throughout is UTF-8 and anything else Windows-1256, the Persian
// Windows code page spreadsheet programs export in. iconv does the decoding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vestara::files {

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

 private:
  bool start();
  bool readRaw();
  bool detectFromWholeFile(bool& valid);

  std::FILE* in_;
  std::string encoding_;
  void* iconv_ = nullptr;   // iconv_t; null: the bytes are UTF-8 already
  std::string raw_;         // bytes read and not yet decoded
  std::uint64_t consumed_ = 0;  // bytes of the file decoded so far
  bool started_ = false;
  bool eof_ = false;
  std::string error_;
};

}  // namespace vestara::files
