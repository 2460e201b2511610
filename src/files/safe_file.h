// Writing a file so that a crash, a full disk or a kill in the middle never
// leaves it half written: every file the program writes goes through here.
//
// The bytes go to a new temporary file beside the target (created
// exclusively and without following links, mode 0600 whatever the umask:
// the files written hold employees' names and salaries), are
// synced to disk and then renamed over the target, and the folder is synced
// so that the rename itself lasts. A target is never truncated in place.
//
// - A link at the target's name stays a link: its target is replaced, or
//   created when the link dangles.
// - A target the user may not write is refused with the system's reason,
//   even though the rename would only need the folder's permission.
// - A replaced file keeps its permission bits (and, where the system allows,
//   its owner); a new one is 0600, or, for a file that holds no one's data
//   (info.ini), what a plain create gives.
// - An existing target that is not a regular file (a character device such
//   as a terminal, a FIFO, a socket) cannot be replaced without destroying
//   it: it is written in place instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "files/result.h"

namespace vestara::files {

/// The write(2) a save calls; replaceable to simulate a failing disk.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);

struct SafeFileOptions {
  /// An existing target that is not a regular file is written in place;
  /// false: it is refused ("Not a regular file").
  bool writeOtherFilesInPlace = true;
  /// Null: the system's write(2).
  WriteFunction write = nullptr;
  /// A new file is readable by its owner only (0600, whatever the umask);
  /// false: 0666 less the umask, as a plain create.
  bool privateFile = true;
  /// The random part of a temporary file's name; null: random bytes.
  /// Replaceable so a test can plant something at the name first.
  std::string (*tempSuffix)() = nullptr;
  /// The new file readable and writable by its owner only (0600), whatever
  /// the umask or the replaced file's bits: for files of employees' data.
  bool ownerOnly = false;
  /// false: a link at the target's name is refused rather than followed.
  bool followLinks = true;
};

/// Makes the folder `path` and those above it that are missing, each made
/// 0700 whatever the umask (a folder that holds employees' files); folders
/// already there are left as they are. Fails with the system's reason, or
/// when `path` is there and no folder.
Status makePrivateFolders(const std::filesystem::path& path);

/// Replaces the file at `path` with `bytes` so that a reader sees the old file
/// or the new one, whole. An existing target that is not a regular file
/// (device, FIFO, socket) is written in place instead. A failure carries the
/// reason (the system's); the previous file is then left as it was.
Status writeFileSafely(const std::filesystem::path& path, std::string_view bytes);
Status writeFileSafely(const std::filesystem::path& path, std::string_view bytes,
                       const SafeFileOptions& options);

/// The same, streamed: open, write in pieces, commit. Destroying a writer that
/// was not committed removes its temporary file and leaves the target as it
/// was (a target written in place keeps what was written).
class SafeFileWriter {
 public:
  explicit SafeFileWriter(SafeFileOptions options = {});
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  /// Starts writing the file at `path`: checks the target and creates the
  /// temporary file (or opens a device, FIFO or socket for writing).
  Status open(const std::filesystem::path& path);
  /// Appends all of `bytes`, however few the system takes at a time.
  Status write(std::string_view bytes);
  /// Makes what was written the file at the path. The writer is closed
  /// afterwards, whether it succeeded or not.
  Status commit();

  /// The descriptor being written (-1 when closed), for a caller that writes
  /// through a stream of its own before the commit.
  int fd() const { return fd_; }
  /// True when the target is written in place rather than replaced.
  bool inPlace() const { return inPlace_; }

 private:
  void discard();

  SafeFileOptions options_;
  int fd_ = -1;
  bool inPlace_ = false;
  std::filesystem::path target_;  // links resolved: the name the rename replaces
  std::filesystem::path temp_;    // empty when none exists
};

}  // namespace vestara::files
