// The base-data file info.ini: the seven yearly parameters, one per line.
//
// Reading accepts a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark and CR LF,
// lone CR or lone LF line ends; a line end at the very end does not start a
// further line. Without a mark the file is taken as UTF-8. A save writes CR LF
// after every line, in the encoding the load found, and replaces the file
// atomically (safe_file.h): a crash or a full disk in the middle leaves the
// old file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "calc/controls.h"
#include "files/result.h"
#include "files/safe_file.h"

namespace vestara::files {

using calc::BaseDataLines;

enum class Encoding { Plain, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedFile {
  Encoding encoding = Encoding::Plain;
  std::vector<std::string> lines;  // UTF-8
};

/// Splits the bytes of a base-data file into lines.
DecodedFile decodeBaseData(std::string_view bytes);
/// The bytes a save writes for `lines` in `encoding`, mark included.
std::string encodeBaseData(const BaseDataLines& lines, Encoding encoding);

struct LoadResult {
  enum class Status {
    Missing,         // no file (or a folder) at the path: nothing to load, nothing to say
    Loaded,          // exactly seven lines
    WrongLineCount,  // read, but not seven lines: nothing to load, nothing to say
    Failed,          // exists but cannot be read: `error` says why
  };
  Status status = Status::Missing;
  DecodedFile file;
  std::string error;
};

/// `info.ini` in the current directory.
std::filesystem::path baseDataPath();

/// Reads the file at `path`. Never blocks on a FIFO or device.
LoadResult loadBaseDataFile(const std::filesystem::path& path);

/// Replaces the file at `path` with `lines` (`write`: see SafeFileOptions).
/// On a failure the previous file is left byte for byte as it was; a file
/// there that is not a regular one, a FIFO or a device, is refused.
Status saveBaseDataFile(const std::filesystem::path& path, const BaseDataLines& lines, Encoding encoding,
                        WriteFunction write = nullptr);

/// The lines last read and the encoding the load found, kept for the save of
/// the same run (a file not read in this run is saved without a mark).
class BaseDataStore {
 public:
  LoadResult load(const std::filesystem::path& path);
  Status save(const std::filesystem::path& path, const BaseDataLines& lines, WriteFunction write = nullptr);

  const std::vector<std::string>& lines() const { return lines_; }
  Encoding encoding() const { return encoding_; }

 private:
  std::vector<std::string> lines_;
  Encoding encoding_ = Encoding::Plain;
};

}  // namespace vestara::files
